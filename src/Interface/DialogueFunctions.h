#ifndef DIALOGUE_FUNCTIONS_H
#define DIALOGUE_FUNCTIONS_H

#include <array>
#include <cstdint>
#include <string>

class Game;

// The percent codes of NPC texts and what each one is replaced with. Codes without a meaning of their own
// give back their own text, so they stay in the text as written.
namespace DialogueFunctions
{
	using Function = std::string (*)(Game &game);

	struct Mapping
	{
		const char *code; // With its leading '%'.
		Function function;
	};

	constexpr int MAPPING_COUNT = 80;
	constexpr int MAX_CODE_LENGTH = 4;

	// The value ((state * 7143469) mod 2^32) >> 16 the classic generator would give for the state.
	int peekDovraValue(uint32_t state);

	std::string get_cn(Game &game);
	std::string get_cn2(Game &game);
	std::string get_ct(Game &game);
	std::string get_di(Game &game);
	std::string get_doc(Game &game);
	std::string get_en(Game &game);
	std::string get_fn(Game &game);
	std::string get_g(Game &game);
	std::string get_g2(Game &game);
	std::string get_g3(Game &game);
	std::string get_hc(Game &game);
	std::string get_jok(Game &game);
	std::string get_lp(Game &game);
	std::string get_n(Game &game);
	std::string get_nt(Game &game);
	std::string get_oc(Game &game);
	std::string get_oth(Game &game);
	std::string get_pcf(Game &game);
	std::string get_pcn(Game &game);
	std::string get_ra(Game &game);
	std::string get_rcn(Game &game);
	std::string get_rf(Game &game);
	std::string get_rpn(Game &game);
	std::string get_sn(Game &game);
	std::string get_st(Game &game);
	std::string get_t(Game &game);
	std::string get_tem(Game &game);

	// The codes that stand for themselves.
	// clang-format off
#define DIALOGUE_SELF_CODES(X) \
	X(a) X(adj) X(adn) X(adv) X(amn) X(an) X(at) X(art) X(apr) X(arc) X(ba) X(ccs) X(cll) X(cp) X(da) X(de) X(des) X(dit) \
	X(ds) X(du) X(dnl) X(ef) X(fq) X(hod) X(mi) X(mn) X(mpr) X(mt) X(nap) X(nc) X(ne) X(nh) X(nhd) X(non) X(nr) X(o) X(oap) \
	X(omq) X(opp) X(pre) X(qc) X(qt) X(qf) X(qmn) X(r) X(suf) X(tan) X(tc) X(tg) X(ti) X(tl) X(tq) X(tt)
	// clang-format on
#define DIALOGUE_DECLARE_SELF_CODE(name) std::string get_##name(Game &game);
	DIALOGUE_SELF_CODES(DIALOGUE_DECLARE_SELF_CODE)
#undef DIALOGUE_DECLARE_SELF_CODE

	// In the order codes are looked up in.
	extern const std::array<Mapping, MAPPING_COUNT> FunctionMappings;
} // namespace DialogueFunctions

#endif
