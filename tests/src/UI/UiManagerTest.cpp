#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Assets/TextureUtils.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "UI/GuiUtils.h"
#include "UI/UiManager.h"
#include "kit/ColWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RecordingInputListenerRegistry.h"
#include "kit/RecordingRenderBackend.h"
#include "kit/TestPatterns.h"

using TestKit::RecordingInputListenerRegistry;
using TestKit::RecordingRenderBackend;
using Kind = RecordingRenderBackend::ResourceKind;

namespace
{
	using TestKit::captureStderr;

	UiElementInitInfo makeElementInfo(const std::string &name, const Int2 &position, const Int2 &size, UiPivotType pivot,
	                                  UiTransformSizeType sizeType = UiTransformSizeType::Manual)
	{
		UiElementInitInfo info;
		info.name = name;
		info.position = position;
		info.size = size;
		info.pivot = pivot;
		info.sizeType = sizeType;
		return info;
	}

	int countCalls(const RecordingRenderBackend &backend, const std::string &prefix)
	{
		int count = 0;
		for (const std::string &call : backend.getCalls())
		{
			count += (call.rfind(prefix, 0) == 0) ? 1 : 0;
		}

		return count;
	}

	// A real window on the test video driver and a renderer over the recording backend.
	class UiManagerFixture : public testing::Test
	{
	protected:
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		UiManager uiManager;
		RecordingInputListenerRegistry inputRegistry;

		void SetUp() override
		{
			Debug::setMessageBoxEnabled(false);
			ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend));
		}

		void TearDown() override { this->renderer = nullptr; }

		int makeContext(const std::string &name, int drawOrder)
		{
			return this->uiManager.createContext(UiContextInitInfo(name, drawOrder));
		}
	};
} // namespace

TEST(UiManagerTest, PivotsPlaceTheRectangle)
{
	UiManager manager;
	const int contextID = manager.createContext(UiContextInitInfo("Screen", 0));

	struct PivotCase
	{
		UiPivotType pivot;
		Int2 position, size;
		Rect expected;
	};

	const PivotCase cases[] = {
		{ UiPivotType::TopLeft, Int2(100, 50), Int2(5, 3), Rect(100, 50, 5, 3) },
		{ UiPivotType::Top, Int2(100, 50), Int2(5, 3), Rect(98, 50, 5, 3) },
		{ UiPivotType::TopRight, Int2(100, 50), Int2(5, 3), Rect(95, 50, 5, 3) },
		{ UiPivotType::MiddleLeft, Int2(100, 50), Int2(5, 3), Rect(100, 49, 5, 3) },
		{ UiPivotType::Middle, Int2(100, 50), Int2(5, 3), Rect(98, 49, 5, 3) },
		{ UiPivotType::MiddleRight, Int2(100, 50), Int2(5, 3), Rect(95, 49, 5, 3) },
		{ UiPivotType::BottomLeft, Int2(100, 50), Int2(5, 3), Rect(100, 47, 5, 3) },
		{ UiPivotType::Bottom, Int2(100, 50), Int2(5, 3), Rect(98, 47, 5, 3) },
		{ UiPivotType::BottomRight, Int2(320, 200), Int2(10, 4), Rect(310, 196, 10, 4) },
		{ UiPivotType::Middle, Int2(-4, 0), Int2(7, 0), Rect(-7, 0, 7, 0) } // Halves truncate towards zero.
	};

	for (int i = 0; i < static_cast<int>(std::size(cases)); i++)
	{
		const PivotCase &pivotCase = cases[i];
		SCOPED_TRACE(i);
		const std::string name = "Button" + std::to_string(i);
		manager.createButton(makeElementInfo(name, pivotCase.position, pivotCase.size, pivotCase.pivot), UiButtonInitInfo(), contextID);
		const int elementID = manager.getElementByName(name.c_str());
		ASSERT_GE(elementID, 0);
		EXPECT_EQ(pivotCase.expected, manager.getTransformGlobalRect(elementID));
	}

	// Moving and resizing keep the pivot and the size type.
	const int elementID = manager.getElementByName("Button4");
	manager.setTransformPosition(elementID, Int2(10, 10));
	manager.setTransformSize(elementID, Int2(4, 4));
	EXPECT_EQ(Rect(8, 8, 4, 4), manager.getTransformGlobalRect(elementID));
	EXPECT_EQ(UiTransformSizeType::Manual, manager.getElementTransform(elementID).sizeType);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(GuiUtils::makePivotOffset(static_cast<UiPivotType>(9), 1, 1), testing::ExitedWithCode(1), "Unhandled return: 9");
}

TEST_F(UiManagerFixture, ElementNamesAndPoolOrder)
{
	UiManager &manager = this->uiManager;
	RecordingInputListenerRegistry &registry = this->inputRegistry;
	const int first = manager.createContext(UiContextInitInfo("First", 0));
	const int second = manager.createContext(UiContextInitInfo("Second", 1));
	const int third = manager.createContext(UiContextInitInfo("Third", 2));
	manager.createButton(makeElementInfo("Twin", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), first);
	manager.createButton(makeElementInfo("Middle", Int2(), Int2(2, 2), UiPivotType::TopLeft), UiButtonInitInfo(), second);
	manager.createButton(makeElementInfo("Twin", Int2(), Int2(3, 3), UiPivotType::TopLeft), UiButtonInitInfo(), third);

	const std::string longName = std::string(95, 'n') + std::string(25, 'x');
	manager.createButton(makeElementInfo(longName, Int2(), Int2(4, 4), UiPivotType::TopLeft), UiButtonInitInfo(), third);
	const int longID = manager.getElementByName(std::string(95, 'n').c_str());
	ASSERT_GE(longID, 0);
	EXPECT_EQ(-1, manager.getElementByName(longName.c_str()));
	EXPECT_EQ(std::string(95, 'n'), manager.getElement(longID).name);

	const int firstTwin = manager.getElementByName("Twin");
	EXPECT_EQ(Int2(1, 1), manager.getElementTransform(firstTwin).size);

	// Freeing the middle element moves the last one into its place; a new element reuses the freed ID.
	const int middleID = manager.getElementByName("Middle");
	manager.clearContextElements(second, registry, *this->renderer);
	EXPECT_EQ(-1, manager.getElementByName("Middle"));
	EXPECT_EQ(3, manager.getElementCount());
	EXPECT_EQ(3, manager.getTransformCount());
	EXPECT_EQ(3, manager.getButtonCount());
	manager.createButton(makeElementInfo("New", Int2(), Int2(5, 5), UiPivotType::TopLeft), UiButtonInitInfo(), second);
	EXPECT_EQ(middleID, manager.getElementByName("New"));

	// With the first twin gone, the second one is found.
	manager.clearContextElements(first, registry, *this->renderer);
	EXPECT_EQ(Int2(3, 3), manager.getElementTransform(manager.getElementByName("Twin")).size);

	const std::string errors = captureStderr([&]() { EXPECT_EQ(-1, manager.getElementByName("")); });
	EXPECT_NE(std::string::npos, errors.find("Error: Can't search for element with no name.")) << errors;
}

TEST_F(UiManagerFixture, TopMostContextRule)
{
	UiManager manager;
	const std::string emptyErrors = captureStderr(
	    [&]()
	    {
		    EXPECT_EQ(-1, manager.getTopMostActiveContext());
		    EXPECT_EQ(-1, manager.disableTopMostContext());
	    });
	EXPECT_NE(std::string::npos, emptyErrors.find("Error: No top-most context to disable.")) << emptyErrors;

	const int global = manager.createContext(UiContextInitInfo(UiManager::GlobalContextName, 100));
	const int a = manager.createContext(UiContextInitInfo("A", 0));
	const int b = manager.createContext(UiContextInitInfo("B", 1));
	EXPECT_EQ(b, manager.getTopMostActiveContext());
	EXPECT_TRUE(manager.isContextTopMostActive("B"));
	EXPECT_FALSE(manager.isContextTopMostActive("A"));
	EXPECT_TRUE(manager.isContextTopMostActive("Global")); // Always while active, though not top-most.

	// Names no context has, and empty names, are never top-most.
	EXPECT_FALSE(manager.isContextTopMostActive("Nowhere"));
	EXPECT_FALSE(manager.isContextTopMostActive(""));
	EXPECT_FALSE(manager.isContextTopMostActive(nullptr));

	const std::string disableErrors = captureStderr(
	    [&]()
	    {
		    EXPECT_EQ(b, manager.disableTopMostContext());
		    EXPECT_EQ(a, manager.getTopMostActiveContext());
		    EXPECT_FALSE(manager.isContextTopMostActive("B")); // Inactive.
		    EXPECT_EQ(a, manager.disableTopMostContext());
		    EXPECT_EQ(global, manager.getTopMostActiveContext());
		    EXPECT_EQ(global, manager.disableTopMostContext()); // Falls back to "Global" and disables it quietly.
		    EXPECT_FALSE(manager.isContextTopMostActive("Global"));
	    });
	EXPECT_EQ("", disableErrors);

	// Equal draw orders: the earlier in pool order wins. Freeing B moves the last context, D, into B's
	// place, so D now comes before C.
	manager.setContextEnabled(global, true);
	const int c = manager.createContext(UiContextInitInfo("C", 2));
	const int d = manager.createContext(UiContextInitInfo("D", 2));
	EXPECT_EQ(c, manager.getTopMostActiveContext());
	manager.freeContext(b, this->inputRegistry, *this->renderer);
	EXPECT_EQ(d, manager.getTopMostActiveContext());
	EXPECT_TRUE(manager.isContextTopMostActive("D"));
	EXPECT_FALSE(manager.isContextTopMostActive("C"));
	manager.setContextEnabled(d, false);
	EXPECT_EQ(c, manager.getTopMostActiveContext());

	// Duplicate names are accepted and shadowed by the earlier context.
	const int dTwin = manager.createContext(UiContextInitInfo("D", 0));
	EXPECT_GE(dTwin, 0);
	EXPECT_EQ(d, manager.getContextByName("D"));

	struct BadContextCase
	{
		UiContextInitInfo info;
		const char *error;
	};

	const BadContextCase badCases[] = { { UiContextInitInfo("", 0), "Error: Can't create context with no name." },
		                                { UiContextInitInfo("Negative", -1), "Error: Can't create context with negative draw order -1." } };

	for (const BadContextCase &badCase : badCases)
	{
		const int countBefore = manager.getContextCount();
		const std::string errors = captureStderr([&]() { EXPECT_EQ(-1, manager.createContext(badCase.info)); });
		EXPECT_NE(std::string::npos, errors.find(badCase.error)) << errors;
		EXPECT_EQ(countBefore, manager.getContextCount());
	}
}

TEST(UiManagerTest, TopMostElementsOfType)
{
	UiManager manager;
	const int low = manager.createContext(UiContextInitInfo("Low", 0));
	const int high = manager.createContext(UiContextInitInfo("High", 1));
	manager.createButton(makeElementInfo("LowButton", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), low);
	manager.createButton(makeElementInfo("HighButton1", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), high);
	manager.createButton(makeElementInfo("HighButton2", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), high);
	manager.createButton(makeElementInfo("HighButton3", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), high);
	const int hidden = manager.getElementByName("HighButton2");
	manager.setElementActive(hidden, false);

	EXPECT_EQ((std::vector<int> { manager.getElementByName("HighButton1"), manager.getElementByName("HighButton3") }),
	          manager.getTopMostActiveElementsOfType(UiElementType::Button));
	EXPECT_TRUE(manager.getTopMostActiveElementsOfType(UiElementType::Image).empty());

	manager.setContextEnabled(high, false);
	EXPECT_EQ((std::vector<int> { manager.getElementByName("LowButton") }), manager.getTopMostActiveElementsOfType(UiElementType::Button));
}

TEST(UiManagerTest, ScreenRegistry)
{
	UiManager manager;
	std::vector<std::string> calls;
	static std::vector<std::string> *callLog = nullptr;
	callLog = &calls;

	const UiScreenRegistration screens[] = {
		{ "Automap", [](Game &) { callLog->push_back("begin Automap"); }, []() { callLog->push_back("end Automap"); },
		  [](double dt) { callLog->push_back("update Automap " + std::to_string(static_cast<int>(dt * 1000.0))); } },
		{ "Options", [](Game &) { callLog->push_back("begin Options"); }, []() { callLog->push_back("end Options"); },
		  [](double) { callLog->push_back("update Options"); } }
	};

	manager.init(Span<const UiScreenRegistration>(screens, 2));
	ASSERT_NE(nullptr, manager.tryGetEndContextFunc("Automap"));
	ASSERT_NE(nullptr, manager.tryGetUpdateContextFunc("Automap"));
	(*manager.tryGetEndContextFunc("Automap"))();
	(*manager.tryGetUpdateContextFunc("Automap"))(0.25);
	EXPECT_EQ((std::vector<std::string> { "end Automap", "update Automap 250" }), calls);
	EXPECT_EQ(nullptr, manager.tryGetBeginContextFunc("Global"));
	EXPECT_EQ(nullptr, manager.tryGetUpdateContextFunc("Nowhere"));

	// A second registration is refused and the first one stays.
	calls.clear();
	const std::string errors = captureStderr(
	    [&]()
	    {
		    manager.setEndContextCallback("Options", []() { callLog->push_back("second end"); });
		    manager.setBeginContextCallback("Options", [](Game &) {});
		    manager.setUpdateContextCallback("Options", [](double) {});
	    });
	EXPECT_NE(std::string::npos, errors.find("Error: Already set end context callback for Options.")) << errors;
	EXPECT_NE(std::string::npos, errors.find("Error: Already set begin context callback for Options.")) << errors;
	EXPECT_NE(std::string::npos, errors.find("Error: Already set update context callback for Options.")) << errors;
	(*manager.tryGetEndContextFunc("Options"))();
	EXPECT_EQ((std::vector<std::string> { "end Options" }), calls);
	callLog = nullptr;
}

TEST_F(UiManagerFixture, ListenersLiveAndDieWithTheirContext)
{
	const int global = this->makeContext(UiManager::GlobalContextName, 100);
	const int screen = this->makeContext("Screen", 0);
	const int popUp = this->makeContext("PopUp", 1);

	int screenActions = 0;
	int popUpActions = 0;
	int globalActions = 0;
	int exits = 0;
	this->uiManager.addInputActionListener(
	    "Back", [&](const InputActionCallbackValues &) { screenActions++; }, "Screen", this->inputRegistry);
	this->uiManager.addInputActionListener(
	    "Back", [&](const InputActionCallbackValues &) { popUpActions++; }, "PopUp", this->inputRegistry);
	this->uiManager.addInputActionListener(
	    "Screenshot", [&](const InputActionCallbackValues &) { globalActions++; }, "Global", this->inputRegistry);
	this->uiManager.addApplicationExitListener([&]() { exits++; }, "Global", this->inputRegistry);

	// One listener of every kind in the screen.
	this->uiManager.addMouseButtonChangedListener([](Game &, MouseButtonType, const Int2 &, bool) {}, "Screen", this->inputRegistry);
	this->uiManager.addMouseButtonHeldListener([](Game &, MouseButtonType, const Int2 &, double) {}, "Screen", this->inputRegistry);
	this->uiManager.addMouseScrollChangedListener([](Game &, MouseWheelScrollType, const Int2 &) {}, "Screen", this->inputRegistry);
	this->uiManager.addMouseMotionListener([](Game &, int, int) {}, "Screen", this->inputRegistry);
	this->uiManager.addApplicationExitListener([]() {}, "Screen", this->inputRegistry);
	this->uiManager.addWindowResizedListener([](int, int) {}, "Screen", this->inputRegistry);
	this->uiManager.addRenderTargetsResetListener([]() {}, "Screen", this->inputRegistry);
	this->uiManager.addTextInputListener([](std::string_view) {}, "Screen", this->inputRegistry);

	const UiContext &screenContext = this->uiManager.getContext(screen);
	const std::vector<int> *screenLists[] = { &screenContext.inputActionListenerIDs,     &screenContext.mouseButtonChangedListenerIDs,
		                                      &screenContext.mouseButtonHeldListenerIDs, &screenContext.mouseScrollChangedListenerIDs,
		                                      &screenContext.mouseMotionListenerIDs,     &screenContext.applicationExitListenerIDs,
		                                      &screenContext.windowResizedListenerIDs,   &screenContext.renderTargetsResetListenerIDs,
		                                      &screenContext.textInputListenerIDs };

	std::vector<std::string> expectedRemovals;
	for (const std::vector<int> *list : screenLists)
	{
		ASSERT_EQ(1u, list->size());
		expectedRemovals.push_back("remove " + std::to_string(list->front()));
	}

	EXPECT_EQ(12, this->inputRegistry.getCount());

	// Only the top-most context and "Global" hear their listeners.
	EXPECT_EQ(1, this->inputRegistry.dispatchInputAction("Back", this->uiManager));
	EXPECT_EQ(1, this->inputRegistry.dispatchInputAction("Screenshot", this->uiManager));
	EXPECT_EQ(0, screenActions);
	EXPECT_EQ(1, popUpActions);
	EXPECT_EQ(1, globalActions);

	this->uiManager.disableTopMostContext();
	EXPECT_EQ(1, this->inputRegistry.dispatchInputAction("Back", this->uiManager));
	EXPECT_EQ(1, screenActions);

	// Clearing removes every listener in kind order and leaves the context as it was.
	this->uiManager.clearContextElements(screen, this->inputRegistry, *this->renderer);
	EXPECT_EQ(expectedRemovals, this->inputRegistry.removals);
	for (const std::vector<int> *list : screenLists)
	{
		EXPECT_TRUE(list->empty());
	}

	EXPECT_TRUE(this->uiManager.getContext(screen).active);
	EXPECT_EQ(0, this->inputRegistry.dispatchInputAction("Back", this->uiManager));
	EXPECT_EQ(1, screenActions);
	EXPECT_EQ(3, this->inputRegistry.getCount());

	// Freeing the pop-up takes its listener too; "Global" keeps its own.
	this->uiManager.freeContext(popUp, this->inputRegistry, *this->renderer);
	EXPECT_EQ(2, this->inputRegistry.getCount());
	EXPECT_EQ(-1, this->uiManager.getContextByName("PopUp"));
	EXPECT_EQ(1, this->inputRegistry.dispatchApplicationExit());
	EXPECT_EQ(1, exits);
	EXPECT_GE(global, 0);

	EXPECT_EXIT(this->uiManager.addTextInputListener([](std::string_view) {}, "Nowhere", this->inputRegistry), testing::ExitedWithCode(1),
	            "Index '-1' out of bounds\\.");
}

TEST_F(UiManagerFixture, CallbacksMayClearTheirOwnContext)
{
	const int contextID = this->makeContext("PopUp", 1);
	const std::string message(200, 'm'); // Heap storage, so reading a destroyed copy shows up under the sanitizer.
	std::string seenByButton;
	std::string seenByListener;

	UiButtonInitInfo buttonInfo;
	buttonInfo.callback = [this, contextID, message, &seenByButton](MouseButtonType)
	{
		this->uiManager.clearContextElements(contextID, this->inputRegistry, *this->renderer);
		seenByButton = message;
	};

	this->uiManager.createButton(makeElementInfo("Close", Int2(), Int2(10, 10), UiPivotType::TopLeft), buttonInfo, contextID);
	this->uiManager.invokeButtonCallback(this->uiManager.getElementByName("Close"), MouseButtonType::Left);
	EXPECT_EQ(message, seenByButton);
	EXPECT_EQ(0, this->uiManager.getButtonCount());
	EXPECT_EQ(0, this->uiManager.getElementCount());

	this->uiManager.addInputActionListener(
	    "Back",
	    [this, contextID, message, &seenByListener](const InputActionCallbackValues &)
	    {
		    this->uiManager.clearContextElements(contextID, this->inputRegistry, *this->renderer);
		    seenByListener = message;
	    },
	    "PopUp", this->inputRegistry);

	EXPECT_EQ(1, this->inputRegistry.dispatchInputAction("Back", this->uiManager));
	EXPECT_EQ(message, seenByListener);
	EXPECT_EQ(0, this->inputRegistry.getCount());
}

TEST_F(UiManagerFixture, ImagesTakeTheirTextureSize)
{
	const int contextID = this->makeContext("Screen", 0);
	const int textureID = this->renderer->createUiTexture(12, 7);
	ASSERT_GE(textureID, 0);

	const int contentID = this->uiManager.createImage(
	    makeElementInfo("Content", Int2(160, 100), Int2(1, 1), UiPivotType::Middle, UiTransformSizeType::Content), textureID, contextID,
	    *this->renderer);
	EXPECT_EQ(Rect(154, 97, 12, 7), this->uiManager.getTransformGlobalRect(contentID));
	EXPECT_EQ(textureID, this->uiManager.getImageTextureID(contentID));
	EXPECT_EQ(std::string("Screen"), this->uiManager.getElement(contentID).contextName);
	EXPECT_TRUE(this->uiManager.getElement(contentID).active);

	const int manualID = this->uiManager.createImage(makeElementInfo("Manual", Int2(5, 6), Int2(30, 40), UiPivotType::TopLeft), textureID,
	                                                 contextID, *this->renderer);
	EXPECT_EQ(Rect(5, 6, 30, 40), this->uiManager.getTransformGlobalRect(manualID));

	// A texture that failed to load: the image is made, sized 0, with a warning.
	int missingID = -1;
	const std::string errors = captureStderr(
	    [&]()
	    {
		    missingID = this->uiManager.createImage(
		        makeElementInfo("Missing", Int2(5, 6), Int2(30, 40), UiPivotType::TopLeft, UiTransformSizeType::Content), -1, contextID,
		        *this->renderer);
	    });
	ASSERT_GE(missingID, 0);
	EXPECT_NE(std::string::npos, errors.find("Warning: ")) << errors;
	EXPECT_EQ(Rect(5, 6, 0, 0), this->uiManager.getTransformGlobalRect(missingID));
	EXPECT_EQ((std::vector<int> { contentID, manualID, missingID }), this->uiManager.getContext(contextID).imageElementIDs);

	this->uiManager.setImageTexture(missingID, textureID);
	EXPECT_EQ(textureID, this->uiManager.getImageTextureID(missingID));

	// Clearing frees the elements but never an image's texture.
	this->uiManager.clearContextElements(contextID, this->inputRegistry, *this->renderer);
	EXPECT_EQ(0, this->uiManager.getElementCount());
	EXPECT_EQ(0, this->uiManager.getTransformCount());
	EXPECT_EQ(0, this->uiManager.getImageCount());
	EXPECT_TRUE(this->uiManager.getContext(contextID).imageElementIDs.empty());
	EXPECT_NE(nullptr, this->backend->tryGetUiTexture(textureID));

	this->uiManager.createButton(makeElementInfo("Button", Int2(), Int2(1, 1), UiPivotType::TopLeft), UiButtonInitInfo(), contextID);
	EXPECT_EXIT(this->uiManager.setImageTexture(this->uiManager.getElementByName("Button"), textureID), testing::ExitedWithCode(1),
	            "Assertion failed: element\\.type == UiElementType::Image");
}

TEST_F(UiManagerFixture, FileTexturesAreCachedByImageAndPalette)
{
	TestKit::GameFolder folder;
	TestKit::ImgWriter::Image image;
	image.width = 3;
	image.height = 2;
	image.pixels = { 0, 1, 2, 3, 4, 5 };
	folder.writeFile("PARCH.IMG", TestKit::ImgWriter::write(image));
	std::vector<uint8_t> colors(768);
	for (size_t i = 0; i < colors.size(); i++)
	{
		colors[i] = static_cast<uint8_t>(i);
	}

	folder.writeFile("ONE.COL", TestKit::ColWriter::write(colors));
	folder.writeFile("TWO.COL", TestKit::ColWriter::write(colors));
	TextureManager textureManager;

	const int first = this->uiManager.getOrAddTexture(TextureAsset("PARCH.IMG"), TextureAsset("ONE.COL"), textureManager, *this->renderer);
	ASSERT_GE(first, 0);
	EXPECT_EQ(first, this->uiManager.getOrAddTexture(TextureAsset("PARCH.IMG"), TextureAsset("ONE.COL"), textureManager, *this->renderer));
	const int second = this->uiManager.getOrAddTexture(TextureAsset("PARCH.IMG"), TextureAsset("TWO.COL"), textureManager, *this->renderer);
	EXPECT_GE(second, 0);
	EXPECT_NE(first, second);
	EXPECT_EQ(2, countCalls(*this->backend, "createUiTexture"));
	ASSERT_NE(nullptr, this->backend->tryGetUiTexture(first));
	EXPECT_EQ(3, this->backend->tryGetUiTexture(first)->width);

	// A missing file is not cached: once it exists, the next call makes it.
	for (int attempt = 0; attempt < 2; attempt++)
	{
		const std::string errors = captureStderr(
		    [&]() {
			    EXPECT_EQ(-1, this->uiManager.getOrAddTexture(TextureAsset("LATE.IMG"), TextureAsset("ONE.COL"), textureManager,
			                                                  *this->renderer));
		    });
		EXPECT_NE(std::string::npos, errors.find("Error: Couldn't create UI texture \"LATE.IMG\" with palette \"ONE.COL\".")) << errors;
	}

	folder.writeFile("LATE.IMG", TestKit::ImgWriter::write(image));
	const int late = this->uiManager.getOrAddTexture(TextureAsset("LATE.IMG"), TextureAsset("ONE.COL"), textureManager, *this->renderer);
	EXPECT_GE(late, 0);

	// Shutdown frees every cached texture.
	this->uiManager.shutdown(*this->renderer);
	EXPECT_EQ(0, this->backend->getCount(Kind::UiTexture));
}

TEST_F(UiManagerFixture, PatternTexturesAreCachedByRequestedSize)
{
	TextureManager textureManager;
	const int dark = this->uiManager.getOrAddTexture(UiTexturePatternType::Dark, 100, 20, textureManager, *this->renderer);
	ASSERT_GE(dark, 0);
	EXPECT_EQ(dark, this->uiManager.getOrAddTexture(UiTexturePatternType::Dark, 100, 20, textureManager, *this->renderer));
	EXPECT_EQ(1, countCalls(*this->backend, "createUiTexture"));
	const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetUiTexture(dark);
	ASSERT_NE(nullptr, record);
	EXPECT_EQ(100, record->width);
	EXPECT_EQ(20, record->height);
	EXPECT_EQ(1, record->unlockCount); // Filled once.

	// The painted pixels reach the texture: compare with a surface painted the same way.
	const Surface reference = TextureUtils::generate(UiTexturePatternType::Dark, 100, 20, textureManager);
	ASSERT_EQ(record->texels.size(), static_cast<size_t>(100 * 20 * 4));
	for (int y = 0; y < 20; y++)
	{
		const auto *row = static_cast<const std::byte *>(reference.getPixels()) + (static_cast<size_t>(y) * reference.getSurface()->pitch);
		ASSERT_EQ(0, std::memcmp(row, record->texels.data() + (static_cast<size_t>(y) * 400), 400)) << "row " << y;
	}

	const int taller = this->uiManager.getOrAddTexture(UiTexturePatternType::Dark, 100, 21, textureManager, *this->renderer);
	EXPECT_NE(dark, taller);
	EXPECT_EQ(2, countCalls(*this->backend, "createUiTexture"));

	// A failed upload is logged, yet the texture is cached and handed out.
	this->backend->failures.locks[static_cast<int>(Kind::UiTexture)] = true;
	int custom = -1;
	std::string errors = captureStderr(
	    [&]() { custom = this->uiManager.getOrAddTexture(UiTexturePatternType::Custom1, 8, 8, textureManager, *this->renderer); });
	EXPECT_GE(custom, 0);
	EXPECT_NE(std::string::npos, errors.find("Error: Couldn't populate UI texture from surface.")) << errors;
	EXPECT_EQ(custom, this->uiManager.getOrAddTexture(UiTexturePatternType::Custom1, 8, 8, textureManager, *this->renderer));
	EXPECT_EQ(3, countCalls(*this->backend, "createUiTexture"));

	// A failed create is logged and not cached.
	this->backend->failures.creates[static_cast<int>(Kind::UiTexture)] = true;
	for (int attempt = 0; attempt < 2; attempt++)
	{
		errors = captureStderr(
		    [&]() { EXPECT_EQ(-1, this->uiManager.getOrAddTexture(UiTexturePatternType::Dark, 50, 10, textureManager, *this->renderer)); });
		EXPECT_NE(std::string::npos, errors.find("Error: Couldn't create UI texture from surface.")) << errors;
		EXPECT_NE(std::string::npos, errors.find("Error: Couldn't generate UI texture with pattern 1 and dimensions 50x10.")) << errors;
	}

	EXPECT_EQ(5, countCalls(*this->backend, "createUiTexture"));
	this->uiManager.shutdown(*this->renderer);
	EXPECT_EQ(0, this->backend->getCount(Kind::UiTexture));
}
