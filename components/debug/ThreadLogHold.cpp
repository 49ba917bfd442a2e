#include "ThreadLogHold.h"
#include "Debug.h"

#include <utility>

namespace
{
	thread_local Debug::ThreadLogHold *innermostHold = nullptr;
}

Debug::ThreadLogHold::ThreadLogHold()
{
	this->outer = innermostHold;
	this->isReleased = false;
	innermostHold = this;
}

Debug::ThreadLogHold::~ThreadLogHold()
{
	if (this->isReleased)
	{
		return;
	}

	innermostHold = this->outer;
	if (this->lines.empty())
	{
		return;
	}

	if (this->outer != nullptr)
	{
		this->outer->lines += this->lines;
	}
	else
	{
		Debug::write(this->lines.c_str());
	}
}

std::string Debug::ThreadLogHold::take()
{
	return std::exchange(this->lines, std::string());
}

bool Debug::ThreadLogHold::tryKeep(const std::string &text)
{
	if (innermostHold == nullptr)
	{
		return false;
	}

	innermostHold->lines += text;
	return true;
}

std::string Debug::ThreadLogHold::releaseAll()
{
	std::string lines;
	for (ThreadLogHold *hold = innermostHold; hold != nullptr; hold = hold->outer)
	{
		lines.insert(0, hold->lines);
		hold->lines.clear();
		hold->isReleased = true;
	}

	innermostHold = nullptr;
	return lines;
}
