#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

#include "VulkanTestUtils.h"
#include "../RenderingTestUtils.h"
#include "kit/VulkanRig.h"

#include "Rendering/RenderShaderUtils.h"
#include "Rendering/VulkanRenderBackend/VulkanShaderUtils.h"

using RenderingTest::captureStderr;
using testing::ElementsAre;
using VulkanTest::getLogMessages;

namespace
{
	Span<const std::byte> makeByteSpan(const std::string &bytes)
	{
		return Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()));
	}

	// A command's standard output, and whether it exited with 0.
	std::pair<std::string, bool> runCommand(const std::string &command)
	{
		std::string output;
		FILE *pipe = popen(command.c_str(), "r");
		if (pipe == nullptr)
		{
			return { output, false };
		}

		char buffer[4096];
		size_t readCount = 0;
		while ((readCount = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		{
			output.append(buffer, readCount);
		}

		return { output, pclose(pipe) == 0 };
	}

	// What a shader declares, read from its disassembly: the stage, each (set, binding) with the kind of
	// resource ("uniform", "storage" or "sampler"), and the bytes of its push-constant block (0 for none).
	struct ShaderInterface
	{
		std::string stage;
		std::map<std::pair<int, int>, std::string> bindings;
		int pushConstantByteCount = 0;

		bool operator==(const ShaderInterface &other) const = default;
	};

	std::ostream &operator<<(std::ostream &stream, const ShaderInterface &shaderInterface)
	{
		stream << shaderInterface.stage << " push " << shaderInterface.pushConstantByteCount << ":";
		for (const auto &[setBinding, kind] : shaderInterface.bindings)
		{
			stream << " (" << setBinding.first << ", " << setBinding.second << ") " << kind;
		}

		return stream;
	}

	ShaderInterface readShaderInterface(const std::string &disassembly)
	{
		std::map<std::string, std::vector<std::string>> definitions; // Result ID -> opcode and operands.
		std::map<std::string, std::map<std::string, int>> decorations; // ID -> decoration -> value (1 without one).
		std::map<std::string, std::map<int, int>> memberOffsets; // Struct ID -> member -> offset.
		ShaderInterface shaderInterface;
		std::istringstream stream(disassembly);
		std::string line;
		while (std::getline(stream, line))
		{
			std::istringstream words(line);
			std::vector<std::string> tokens;
			for (std::string word; words >> word;)
			{
				tokens.emplace_back(word);
			}

			if (tokens.size() < 2)
			{
				continue;
			}

			if (tokens[0] == "OpEntryPoint")
			{
				shaderInterface.stage = tokens[1];
			}
			else if ((tokens[0] == "OpDecorate") && (tokens.size() >= 3))
			{
				const bool hasNumber = (tokens.size() >= 4) && (tokens[3].find_first_not_of("0123456789") == std::string::npos);
				decorations[tokens[1]][tokens[2]] = hasNumber ? std::stoi(tokens[3]) : 1;
			}
			else if ((tokens[0] == "OpMemberDecorate") && (tokens.size() == 5) && (tokens[3] == "Offset"))
			{
				memberOffsets[tokens[1]][std::stoi(tokens[2])] = std::stoi(tokens[4]);
			}
			else if ((tokens.size() >= 3) && (tokens[1] == "="))
			{
				definitions[tokens[0]] = std::vector<std::string>(tokens.begin() + 2, tokens.end());
			}
		}

		for (const auto &[id, definition] : definitions)
		{
			if ((definition[0] != "OpVariable") || (definition.size() < 3))
			{
				continue;
			}

			const std::vector<std::string> &pointerType = definitions[definition[1]]; // OpTypePointer class type.
			const std::string &storageClass = definition[2];
			const std::string &pointeeID = pointerType.at(2);
			if (storageClass == "PushConstant")
			{
				// Blocks of 32-bit floats: the last member's offset and 4 bytes.
				const std::vector<std::string> &structType = definitions[pointeeID];
				EXPECT_EQ(structType[0], "OpTypeStruct");
				for (size_t i = 1; i < structType.size(); i++)
				{
					EXPECT_EQ(definitions[structType[i]], std::vector<std::string>({ "OpTypeFloat", "32" }));
				}

				shaderInterface.pushConstantByteCount = memberOffsets[pointeeID].rbegin()->second + 4;
			}
			else if ((storageClass == "Uniform") || (storageClass == "UniformConstant"))
			{
				std::string kind = "sampler";
				if (storageClass == "Uniform")
				{
					kind = (decorations[pointeeID].count("BufferBlock") > 0) ? "storage" : "uniform";
				}
				else
				{
					EXPECT_EQ(definitions[pointeeID][0], "OpTypeSampledImage") << id;
				}

				shaderInterface.bindings[{ decorations[id].at("DescriptorSet"), decorations[id].at("Binding") }] = kind;
			}
		}

		return shaderInterface;
	}
}

TEST(VulkanShaderUtils, SpirvWords)
{
	struct WordsCase
	{
		std::string bytes;
		std::vector<std::string> expectedMessages; // Empty: accepted.
	};

	const WordsCase cases[] =
	{
		{ std::string(), { "Error: Expected SPIR-V shader bytes in \"x.spv\"." } },
		{ std::string("\x03\x02\x23\x07\x00", 5), { "Error: SPIR-V shader \"x.spv\" has 5 bytes, not whole 32-bit words." } },
		{ std::string("\x07\x23\x02\x03\x00\x00\x01\x00", 8),
			{ "Error: SPIR-V shader \"x.spv\" doesn't start with the SPIR-V magic number (0x03022307)." } },
		{ std::string("\x03\x02\x23\x07\x00\x00\x01\x00", 8), {} }
	};

	for (const WordsCase &c : cases)
	{
		std::vector<uint32_t> words = { 42 };
		bool success = false;
		const std::string log = captureStderr([&]()
		{
			success = VulkanShaderUtils::TryGetSpirvWords(makeByteSpan(c.bytes), "x.spv", &words);
		});

		EXPECT_EQ(getLogMessages(log), c.expectedMessages) << c.bytes.size();
		EXPECT_EQ(success, c.expectedMessages.empty());
		EXPECT_EQ(words, success ? std::vector<uint32_t>({ VulkanShaderUtils::SPIRV_MAGIC_NUMBER, 0x00010000 }) :
			std::vector<uint32_t>({ 42 })) << "Written only on success.";
	}
}

// Each compiled shader is valid SPIR-V for Vulkan 1.0, and what it declares is what its pipelines' layouts hold:
// the sets and bindings of the scene, UI, conversion and light-binning layouts for its stage, and the push ranges.
TEST(VulkanShaders, BuiltFilesPassSpirvValAndMatchTheLayouts)
{
	if (!runCommand("command -v spirv-val && command -v spirv-dis").second)
	{
		FAIL() << "spirv-val and spirv-dis are not installed (Debian package spirv-tools; scripts/install-deps.sh installs it).";
	}

	const ShaderInterface sceneVertex = { "Vertex", { { { 0, 0 }, "uniform" }, { { 2, 0 }, "uniform" } }, 0 };
	ShaderInterface sceneFragment = { "Fragment", {}, 0 };
	for (int binding = 1; binding <= 8; binding++)
	{
		sceneFragment.bindings[{ 0, binding }] = ((binding >= 4) && (binding <= 7)) ? "sampler" : "uniform";
	}

	sceneFragment.bindings.insert({ { { 1, 0 }, "uniform" },
	                                { { 1, 1 }, "storage" },
	                                { { 1, 2 }, "storage" },
	                                { { 1, 3 }, "sampler" },
	                                { { 1, 4 }, "uniform" },
	                                { { 3, 0 }, "sampler" },
	                                { { 3, 1 }, "sampler" },
	                                { { 3, 2 }, "storage" } });
	ShaderInterface sceneFragmentWithPush = sceneFragment;
	sceneFragmentWithPush.pushConstantByteCount = 4;
	ShaderInterface sceneFragmentWithTwoPushes = sceneFragment;
	sceneFragmentWithTwoPushes.pushConstantByteCount = 8;

	std::map<std::string, ShaderInterface> expectedInterfaces =
	{
		{ "Basic", sceneVertex },
		{ "Entity", sceneVertex },
		{ "UI", { "Vertex", {}, 24 } },
		{ "UiTexture", { "Fragment", { { { 1, 0 }, "sampler" } }, 0 } },
		{ "ColorBufferToSwapchainImage", { "Fragment", { { { 0, 0 }, "sampler" }, { { 0, 1 }, "sampler" } }, 0 } },
		{ "LightBinning", { "GLCompute", { { { 0, 0 }, "uniform" }, { { 0, 1 }, "uniform" }, { { 0, 2 }, "uniform" },
			{ { 0, 3 }, "storage" }, { { 0, 4 }, "storage" }, { { 0, 5 }, "uniform" } }, 0 } }
	};

	// Every kind that lights its texel takes the mesh light percent; the tex-coord animated kinds take their percent
	// as well, and the unlit mirror pass nothing.
	for (int i = 0; i < RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT; i++)
	{
		const FragmentShaderType type = static_cast<FragmentShaderType>(i);
		const std::string name = RenderShaderUtils::getFragmentShaderName(type);
		if ((type == FragmentShaderType::AlphaTestedWithVariableTexCoordUMin) || (type == FragmentShaderType::AlphaTestedWithVariableTexCoordVMin))
		{
			expectedInterfaces[name] = sceneFragmentWithTwoPushes;
		}
		else if (type == FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass)
		{
			expectedInterfaces[name] = sceneFragment;
		}
		else if (type != FragmentShaderType::UiTexture)
		{
			expectedInterfaces[name] = sceneFragmentWithPush;
		}
	}

	ASSERT_EQ(expectedInterfaces.size(), 18u);
	for (const auto &[name, expectedInterface] : expectedInterfaces)
	{
		const std::string path = std::string(TestKit::VulkanRig::BUILT_DATA_FOLDER_PATH) + "shaders/" + name + ".spv";
		const auto [validationOutput, isValid] = runCommand("spirv-val --target-env vulkan1.0 '" + path + "' 2>&1");
		EXPECT_TRUE(isValid) << name << ": " << validationOutput;

		const auto [disassembly, isDisassembled] = runCommand("spirv-dis --raw-id '" + path + "' 2>&1");
		ASSERT_TRUE(isDisassembled) << name << ": " << disassembly;
		EXPECT_EQ(readShaderInterface(disassembly), expectedInterface) << name;
	}
}
