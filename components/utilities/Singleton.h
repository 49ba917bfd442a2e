#ifndef SINGLETON_H
#define SINGLETON_H

// The one process-wide instance of a library, created on first use and destroyed at exit. A library may
// derive from its own Singleton to be reached as T::getInstance(); nothing else creates one.
template<typename T>
class Singleton
{
protected:
	Singleton() = default;
public:
	static T &getInstance()
	{
		static T instance;
		return instance;
	}
};

#endif
