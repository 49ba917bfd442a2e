#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DevCommand.h"
#include "MemoryUiRenderBackend.h"
#include "PngWriter.h"
#include "ToolGameFolder.h"

#include "Assets/FontFile.h"
#include "Assets/TextureManager.h"
#include "Input/InputListenerRegistry.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/DovraFontName.h"
#include "UI/FontLibrary.h"
#include "UI/GuiUtils.h"
#include "UI/UiLibrary.h"
#include "UI/UiManager.h"

#include "utilities/Singleton.h"

namespace
{
	constexpr uint32_t BAR_COLOR = 0xFF303030; // Outside the letterbox.
	constexpr uint32_t LETTERBOX_COLOR = 0xFF000000;

	// Listeners are kept by ID only; nothing sends input here.
	class IdleInputListenerRegistry final : public InputListenerRegistry
	{
	private:
		int nextID = 0;
	public:
		int addInputActionListener(const std::string&, const InputActionCallback&, const std::string&) override { return this->nextID++; }
		int addMouseButtonChangedListener(const MouseButtonChangedCallback&, const std::string&) override { return this->nextID++; }
		int addMouseButtonHeldListener(const MouseButtonHeldCallback&, const std::string&) override { return this->nextID++; }
		int addMouseScrollChangedListener(const MouseScrollChangedCallback&, const std::string&) override { return this->nextID++; }
		int addMouseMotionListener(const MouseMotionCallback&, const std::string&) override { return this->nextID++; }
		int addApplicationExitListener(const ApplicationExitCallback&, const std::string&) override { return this->nextID++; }
		int addWindowResizedListener(const WindowResizedCallback&, const std::string&) override { return this->nextID++; }
		int addRenderTargetsResetListener(const RenderTargetsResetCallback&, const std::string&) override { return this->nextID++; }
		int addTextInputListener(const TextInputCallback&, const std::string&) override { return this->nextID++; }
		void removeListener(int) override { }
	};

	// Stand-ins for the game's nine fonts when no game folder is given: 7 pixels high, every character a
	// hollow box 4 pixels wide, so that a reviewer still sees where each text line lies.
	bool addPlaceholderFonts()
	{
		constexpr int height = 7;
		std::vector<uint8_t> bytes(95, 0);
		bytes[0] = height;
		for (int glyph = 0; glyph < 95; glyph++)
		{
			for (int row = 0; row < height; row++)
			{
				const uint16_t bits = ((row == 0) || (row == (height - 1))) ? 0xF000 : 0x9000;
				bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
				bytes.push_back(static_cast<uint8_t>(bits >> 8));
			}
		}

		FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
		for (const char *name : DovraFontName::FontPtrs)
		{
			FontFile file;
			FontDefinition definition;
			if (!file.initFromBytes(name, Span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size()))) ||
				!definition.init(file, name))
			{
				return false;
			}

			fontLibrary.add(std::move(definition));
		}

		return true;
	}

	// Leaves out what can't be made without the game's files, saying so.
	void dropGameFileImages(UiContextDefinition &definition)
	{
		std::erase_if(definition.images, [](const UiImageDefinition &image)
		{
			const bool needsFiles = (image.textureKind == UiImageDefinition::TEXTURE_KIND_FILE) ||
				((image.textureKind == UiImageDefinition::TEXTURE_KIND_GENERATED) &&
				((image.generatedPatternType == UiTexturePatternType::Parchment) ||
				(image.generatedPatternType == UiTexturePatternType::ShopkeeperTitle)));
			if (needsFiles)
			{
				std::printf("left out without a game folder: image \"%s\"\n", image.name.c_str());
			}

			return needsFiles;
		});
	}

	uint32_t blend(uint32_t src, uint32_t dst)
	{
		const uint32_t alpha = src >> 24;
		if (alpha == 255)
		{
			return src;
		}

		uint32_t result = 0xFF000000;
		for (int shift = 0; shift < 24; shift += 8)
		{
			const uint32_t s = (src >> shift) & 0xFF;
			const uint32_t d = (dst >> shift) & 0xFF;
			result |= (((s * alpha) + (d * (255 - alpha)) + 127) / 255) << shift;
		}

		return result;
	}

	// Each element's texture stretched over its rectangle (nearest texel), clipped to the window and to
	// its clip rectangle when that has a size, blended over what is there.
	void compose(const Span<const RenderElement2D> elements, const MemoryUiRenderBackend &backend, int width, int height,
		std::vector<uint32_t> &canvas)
	{
		for (const RenderElement2D &element : elements)
		{
			const MemoryUiRenderBackend::Texture *texture = backend.tryGetUiTexture(element.id);
			if ((texture == nullptr) || (element.rect.width <= 0) || (element.rect.height <= 0))
			{
				continue;
			}

			int left = std::max(element.rect.x, 0);
			int top = std::max(element.rect.y, 0);
			int right = std::min(element.rect.getRight(), width);
			int bottom = std::min(element.rect.getBottom(), height);
			if ((element.clipRect.width != 0) && (element.clipRect.height != 0))
			{
				left = std::max(left, element.clipRect.x);
				top = std::max(top, element.clipRect.y);
				right = std::min(right, element.clipRect.getRight());
				bottom = std::min(bottom, element.clipRect.getBottom());
			}

			for (int y = top; y < bottom; y++)
			{
				const int64_t srcY = (static_cast<int64_t>(y - element.rect.y) * texture->height) / element.rect.height;
				for (int x = left; x < right; x++)
				{
					const int64_t srcX = (static_cast<int64_t>(x - element.rect.x) * texture->width) / element.rect.width;
					const uint32_t texel = texture->texels[static_cast<size_t>(srcX + (srcY * texture->width))];
					uint32_t &pixel = canvas[static_cast<size_t>(x) + (static_cast<size_t>(y) * width)];
					pixel = blend(texel, pixel);
				}
			}
		}
	}

	int runUiLayout(const std::vector<std::string> &args)
	{
		if ((args.size() < 4) || (args.size() > 6))
		{
			std::fprintf(stderr, "usage: ui-layout <layout.txt> <width> <height> <file.png> [letterbox mode 0-2] [game folder]\n");
			return 1;
		}

		const int width = std::atoi(args[1].c_str());
		const int height = std::atoi(args[2].c_str());
		const int letterboxMode = (args.size() >= 5) ? std::atoi(args[4].c_str()) : 0;
		if ((width < 1) || (height < 1) || (width > 8192) || (height > 8192) || (letterboxMode < 0) || (letterboxMode > 2))
		{
			std::fprintf(stderr, "The size must be 1 to 8192 and the letterbox mode 0 (16:10), 1 (4:3) or 2 (the window's own).\n");
			return 1;
		}

		UiContextDefinition definition;
		if (!UiLibrary::tryReadFile(args[0], &definition))
		{
			return 1;
		}

		const bool hasGameFolder = args.size() == 6;
		if (hasGameFolder)
		{
			if (!ToolGameFolder::mount(args[5]))
			{
				return 1;
			}

			if (!Singleton<FontLibrary>::getInstance().init())
			{
				return 1;
			}
		}
		else
		{
			addPlaceholderFonts();
			dropGameFileImages(definition);
		}

		// Never a window on screen: the test video driver answers the size questions.
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		Window window;
		if (!window.init(width, height, 0, letterboxMode, false, RenderBackendType::Sdl2DSoft3D))
		{
			return 1;
		}

		MemoryUiRenderBackend *backend = nullptr;
		Renderer renderer([&backend](RenderBackendType)
		{
			auto memoryBackend = std::make_unique<MemoryUiRenderBackend>();
			backend = memoryBackend.get();
			return memoryBackend;
		});

		if (!renderer.init(&window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"))
		{
			return 1;
		}

		TextureManager textureManager;
		IdleInputListenerRegistry inputRegistry;
		UiManager uiManager;
		const int globalContextID = uiManager.createContext(UiContextInitInfo(UiLibrary::GlobalContextName, 100));
		const int contextID = uiManager.createContext(definition, inputRegistry, textureManager, renderer);
		if (contextID < 0)
		{
			return 1;
		}

		const Int2 windowDims = window.getPixelDimensions();
		const double letterboxAspectRatio = window.getLetterboxAspectRatio();
		if (!uiManager.update(0.0, renderer, textureManager, windowDims, letterboxAspectRatio))
		{
			return 1;
		}

		const Rect letterbox = GuiUtils::makeLetterboxRect(windowDims, letterboxAspectRatio);
		std::vector<uint32_t> canvas(static_cast<size_t>(windowDims.x) * static_cast<size_t>(windowDims.y), BAR_COLOR);
		for (int y = letterbox.y; y < letterbox.getBottom(); y++)
		{
			std::fill_n(canvas.begin() + (static_cast<size_t>(y) * windowDims.x) + letterbox.x, letterbox.width, LETTERBOX_COLOR);
		}

		const Span<const RenderElement2D> elements = uiManager.getRenderElements();
		compose(elements, *backend, windowDims.x, windowDims.y, canvas);
		if (!PngWriter::write(args[3], canvas.data(), windowDims.x, windowDims.y))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", args[3].c_str());
			return 1;
		}

		// The draw list in order, with each texture's element name, for checking the picture against it.
		std::map<int, std::string> textureNames;
		const UiContext &context = uiManager.getContext(contextID);
		for (const int elementID : context.imageElementIDs)
		{
			textureNames[uiManager.getImageTextureID(elementID)] += uiManager.getElement(elementID).name + std::string(" ");
		}

		for (const int elementID : context.textBoxElementIDs)
		{
			textureNames[uiManager.getTextBox(elementID).textureID] += uiManager.getElement(elementID).name + std::string(" ");
		}

		for (const int elementID : context.listBoxElementIDs)
		{
			textureNames[uiManager.getListBox(elementID).textureID] += uiManager.getElement(elementID).name + std::string(" ");
		}

		std::printf("%s: context \"%s\", window %dx%d, letterbox (%d, %d, %d, %d), %d drawn element(s)\n", args[3].c_str(),
			definition.name.c_str(), windowDims.x, windowDims.y, letterbox.x, letterbox.y, letterbox.width, letterbox.height,
			elements.getCount());
		for (const RenderElement2D &element : elements)
		{
			std::printf("  texture %d %s-> (%d, %d, %d, %d) clip (%d, %d, %d, %d)\n", element.id, textureNames[element.id].c_str(),
				element.rect.x, element.rect.y, element.rect.width, element.rect.height, element.clipRect.x, element.clipRect.y,
				element.clipRect.width, element.clipRect.height);
		}

		uiManager.freeContext(contextID, inputRegistry, renderer);
		uiManager.freeContext(globalContextID, inputRegistry, renderer);
		uiManager.shutdown(renderer);
		return 0;
	}

	const DevCommandRegistration registration({ "ui-layout", "<layout.txt> <width> <height> <file.png> [letterbox mode 0-2] [game folder]",
		"Draws a UI layout file's draw list at a window size, letterboxed, and saves it as a PNG. Without a game folder, text uses "
		"placeholder box glyphs and images from game files are left out.", runUiLayout });
}
