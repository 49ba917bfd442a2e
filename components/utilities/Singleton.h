#ifndef SINGLETON_H
#define SINGLETON_H

// The one process-wide instance of a library, created on first use and destroyed at exit.
template<typename T>
class Singleton
{
public:
	Singleton() = delete;

	static T &getInstance()
	{
		static T instance;
		return instance;
	}
};

#endif
