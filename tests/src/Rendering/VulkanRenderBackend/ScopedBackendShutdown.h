#ifndef SCOPED_BACKEND_SHUTDOWN_H
#define SCOPED_BACKEND_SHUTDOWN_H

#include "Rendering/VulkanRenderBackend/VulkanRenderBackend.h"

// Shuts a backend down when a test leaves early, so that its destructor finds nothing left to release.
class ScopedBackendShutdown
{
private:
	VulkanRenderBackend &backend;
public:
	explicit ScopedBackendShutdown(VulkanRenderBackend &backend)
		: backend(backend) { }

	ScopedBackendShutdown(const ScopedBackendShutdown&) = delete;

	~ScopedBackendShutdown()
	{
		this->backend.shutdown();
	}

	ScopedBackendShutdown &operator=(const ScopedBackendShutdown&) = delete;
};

#endif
