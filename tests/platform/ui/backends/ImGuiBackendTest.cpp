#include "platform/ui/backends/ImGuiBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewInstance.h"
#include "platform/ui/views/ViewState.h"

namespace hm::ui {
namespace {

class Counter final : public StatefulWidget {
public:
    explicit Counter(hm::reactive::Atom<int> count) : count(std::move(count)) {}
    std::unique_ptr<State> CreateState() override;
    hm::reactive::Atom<int> count;
};

class CounterState final : public ViewState<Counter> {
public:
    using ViewState::ViewState;
    void Increment() { Widget().count.SetValue(Widget().count.UntrackedValue() + 1); }
};

class CounterView final : public ViewOf<CounterState> {
protected:
    void Awake() override {
        Node("increment").OnClick().Subscribe([this] {
            if (Current()) Current()->Increment();
        });
    }
    void Render(CounterState& state) override { Context().TrySetString("amount", std::to_string(state.Widget().count.Value())); }
};

ViewReference g_counterView;
std::unique_ptr<State> Counter::CreateState() { return std::make_unique<CounterState>(g_counterView); }

// A bare ImGui context: no platform or renderer backend, so it runs headless.
class ImGuiBackendTest : public ::testing::Test {
protected:
    ImGuiBackendTest() : templates(TemplateLibrary::FromFolder(HM_TEST_DATA_DIR "/ui")) {
        g_counterView = ViewReference::Of<CounterView>(templates.Get("CounterView"));
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        io.DeltaTime = 1.0f / 60.0f;
        fontInstalled = backend.InstallFont();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~ImGuiBackendTest() override {
        app.Dispose();
        ImGui::DestroyContext(context);
        g_counterView = {};
        hm::reactive::ResetForTests();
    }
    int DrawFrame() {
        ui.Frame(1.0f / 60.0f);
        ImGui::NewFrame();
        backend.Render();
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount;
    }
    // The centre of a node of the first app's view, in pixels, from the last drawn frame.
    ImVec2 Centre(std::string_view node) {
        const ViewNode& n = *ui.Panel().Apps().front()->DisplayChild()->DisplayView()->FindNode(node);
        const Vec2 p = backend.ToPixels(Vec2{n.layoutRect.x + n.layoutRect.width / 2, n.layoutRect.y + n.layoutRect.height / 2});
        return ImVec2(p.x, p.y);
    }

    TemplateLibrary templates;
    UiRuntime ui;
    ImGuiBackend backend{ui};
    ImGuiContext* context = nullptr;
    bool fontInstalled = false;
    hm::reactive::LifetimeController app;
    hm::reactive::Atom<int> count{"count", 0};
};

TEST_F(ImGuiBackendTest, DrawsTheViewsAndAClickReachesTheButton) {
    EXPECT_TRUE(fontInstalled) << "the TrueType font of fonts-dejavu-core";
    EXPECT_EQ(DrawFrame(), 0);  // nothing mounted yet
    ui.Panel().RunApp(std::make_shared<Counter>(count), app.Lifetime());
    EXPECT_GT(DrawFrame(), 0);
    EXPECT_FLOAT_EQ(backend.Scale(), 0.5f);

    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = Centre("increment");
    DrawFrame();
    EXPECT_TRUE(backend.IsPointerOverUi());
    io.MouseDown[0] = true;
    DrawFrame();
    EXPECT_EQ(count.UntrackedValue(), 0);  // a click is a press and a release
    io.MouseDown[0] = false;
    DrawFrame();
    EXPECT_EQ(count.UntrackedValue(), 1);

    // A press that leaves the button before the release does nothing; the corner is not UI.
    io.MouseDown[0] = true;
    DrawFrame();
    io.MousePos = ImVec2(5, 5);
    DrawFrame();
    io.MouseDown[0] = false;
    DrawFrame();
    EXPECT_EQ(count.UntrackedValue(), 1);
    EXPECT_FALSE(backend.IsPointerOverUi());
}

// Headless runs ask the recording backend what the mouse path asks this one: both must agree.
TEST_F(ImGuiBackendTest, TheRecordingBackendFindsTheUiWhereThePointerFindsIt) {
    ui.Panel().RunApp(std::make_shared<Counter>(count), app.Lifetime());
    DrawFrame();
    RecordingBackend recording(ui, Size{540 / backend.Scale(), 960 / backend.Scale()});
    const ImVec2 button = Centre("increment");
    const ImVec2 text = Centre("value");
    const ImVec2 points[] = {button, text, ImVec2(text.x, text.y + 30), ImVec2(5, 5), ImVec2(530, 950), ImVec2(button.x, 700)};
    for (const ImVec2& p : points) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
        ImGui::GetIO().MousePos = p;
        DrawFrame();
        EXPECT_EQ(recording.IsOverUi(Vec2{p.x / backend.Scale(), p.y / backend.Scale()}), backend.IsPointerOverUi());
    }
    EXPECT_TRUE(recording.IsOverUi(Vec2{button.x / backend.Scale(), button.y / backend.Scale()}));
    EXPECT_FALSE(recording.IsOverUi(Vec2{5 / backend.Scale(), 5 / backend.Scale()}) &&
                 recording.IsOverUi(Vec2{530 / backend.Scale(), 950 / backend.Scale()}));
}

TEST_F(ImGuiBackendTest, AScaledNodeIsDrawnAndHitScaledAboutItsCentreAndTheLayoutResizesANode) {
    ui.Panel().RunApp(std::make_shared<Counter>(count), app.Lifetime());
    DrawFrame();
    ViewInstance& view = *ui.Panel().Apps().front()->DisplayChild()->DisplayView();
    ViewNode& button = *view.FindNode("increment");
    const Rect laid = button.layoutRect;
    // Just outside the button, below it: a miss at scale 1, a hit at scale 1.5 about its centre.
    const Vec2 point = backend.ToPixels(Vec2{laid.x + laid.width / 2, laid.Bottom() + laid.height * 0.2f});
    const ImVec2 below(point.x, point.y);
    auto tap = [&] {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = below;
        DrawFrame();
        io.MouseDown[0] = true;
        DrawFrame();
        io.MouseDown[0] = false;
        DrawFrame();
    };
    tap();
    EXPECT_EQ(count.UntrackedValue(), 0);
    button.SetScale(Vec2{1.5f, 1.5f});
    tap();
    EXPECT_EQ(count.UntrackedValue(), 1);
    EXPECT_FLOAT_EQ(button.layoutRect.height, laid.height) << "the layout does not see the scale";

    // A size set at run time is laid out; the template's comes back on reset.
    ViewNode& bar = *view.FindNode("bar");
    bar.SetSize(std::nullopt, 60.0f);
    DrawFrame();
    EXPECT_FLOAT_EQ(bar.layoutRect.height, 60.0f);
    bar.ResetSize();
    DrawFrame();
    EXPECT_FLOAT_EQ(bar.layoutRect.height, 24.0f);
    bar.SetScale(Vec2{-1.0f, std::nanf("")});
    EXPECT_FLOAT_EQ(bar.Scale().x, 0.0f);
    EXPECT_FLOAT_EQ(bar.Scale().y, 0.0f);
}

// The design canvas is fitted inside the window: a tall one spans its width, a wide one its height,
// so a widened window gets more room around the UI rather than a UI too tall for it.
TEST_F(ImGuiBackendTest, TheCanvasFitsInsideTallAndWideWindowsAlike) {
    ui.Panel().RunApp(std::make_shared<Counter>(count), app.Lifetime());
    const struct {
        float width, height, scale;
    } cases[] = {{540, 960, 0.5f}, {450, 1200, 450.0f / 1080.0f}, {1280, 800, 800.0f / 1920.0f}};
    ImGuiIO& io = ImGui::GetIO();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        io.DisplaySize = ImVec2(c.width, c.height);
        DrawFrame();
        EXPECT_FLOAT_EQ(backend.Scale(), c.scale);
        // The 600 x 300 panel keeps its share of the window's height and lies inside the window.
        const ViewNode& root = *ui.Panel().Apps().front()->DisplayChild()->DisplayView()->FindNode("root");
        const Vec2 size = backend.ToPixels(Vec2{root.layoutRect.width, root.layoutRect.height});
        EXPECT_FLOAT_EQ(size.y, 300.0f * c.scale);
        const Vec2 end = backend.ToPixels(Vec2{root.layoutRect.Right(), root.layoutRect.Bottom()});
        EXPECT_LE(end.x, c.width + 0.01f);
        EXPECT_LE(end.y, c.height + 0.01f);
        // The tap lands on the button wherever the canvas put it.
        const int before = count.UntrackedValue();
        io.MousePos = Centre("increment");
        DrawFrame();
        io.MouseDown[0] = true;
        DrawFrame();
        io.MouseDown[0] = false;
        DrawFrame();
        EXPECT_EQ(count.UntrackedValue(), before + 1);
    }
}

// A text node sized to its words gets exactly their width; drawn word by word at any window
// width, the sums differ in the last bits, and that must not push the last word onto a new line.
TEST_F(ImGuiBackendTest, ATextSizedToItsWordsStaysOnOneLineAtEveryWindowWidth) {
    g_counterView = ViewReference::Of<CounterView>(templates.Get("FitTextView"));
    ui.Panel().RunApp(std::make_shared<Counter>(count), app.Lifetime());
    const struct {
        ImU32 colour;
        float fontSize;
    } texts[] = {{IM_COL32(0x9B, 0xE5, 0x64, 0xFF), 56}, {IM_COL32(0xA8, 0xB2, 0xBC, 0xFF), 30}};
    ImGuiIO& io = ImGui::GetIO();
    for (int width = 400; width <= 640; ++width) {
        io.DisplaySize = ImVec2(static_cast<float>(width), width * 16.0f / 9.0f);
        DrawFrame();
        for (const auto& text : texts) {
            float top = INFINITY, bottom = -INFINITY;
            const ImDrawData& data = *ImGui::GetDrawData();
            for (int list = 0; list < data.CmdListsCount; ++list)
                for (const ImDrawVert& vertex : data.CmdLists[list]->VtxBuffer)
                    if (vertex.col == text.colour) {
                        top = std::min(top, vertex.pos.y);
                        bottom = std::max(bottom, vertex.pos.y);
                    }
            ASSERT_LT(top, bottom) << width;
            EXPECT_LT(bottom - top, 1.5f * text.fontSize * backend.Scale()) << "wrapped at a window " << width << " wide";
        }
    }
}

}  // namespace
}  // namespace hm::ui
