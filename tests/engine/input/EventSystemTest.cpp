/*
 * Drives a small UI scene with a simulated mouse and checks which objects hear which pointer
 * events, and in what order. The tests lay out boxes by centre and size, attach recorders that
 * write to one shared journal, move or press the pointer, and compare the journal with the
 * expected lines. Since all recorders share the journal, its order also shows how events to
 * different objects interleave. The later tests keep the mouse still and change the scene instead,
 * to check that hover follows the scene and that no raycast is spent when nothing has moved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDeselectHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/ISelectHandler.h"
#include "engine/input/Input.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes every pointer event it gets as "<object>.<event>".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public ISelectHandler,
                        public IDeselectHandler {
public:
    // The journal is held by reference, so it must outlive every recorder writing to it.
    explicit PointerRecorder(Journal& journal) : journal_(journal) {}
    // A copy of the data of the latest event written by Note. Select and deselect carry no data
    // and leave it as it was, and so do hover events while recordHover is off.
    PointerEventData last;
    // Most tests leave the mouse's hover out of the journal.
    bool recordHover = false;

    void OnPointerDown(PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("Click", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("BeginDrag", data); }
    void OnDrag(PointerEventData& data) override { Note("Drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("EndDrag", data); }
    void OnPointerEnter(PointerEventData& data) override {
        if (recordHover) Note("Enter", data);
    }
    void OnPointerExit(PointerEventData& data) override {
        if (recordHover) Note("Exit", data);
    }
    void OnSelect() override { journal_.push_back(Owner().Name() + ".Select"); }
    void OnDeselect() override { journal_.push_back(Owner().Name() + ".Deselect"); }

private:
    // Copies the data, so a test can still read it after the handler has returned and the event
    // system has gone on to other events.
    void Note(const char* what, PointerEventData& data) {
        journal_.push_back(Owner().Name() + "." + what);
        last = data;
    }
    Journal& journal_;
};

class EventSystemTest : public ::testing::Test {
protected:
    // Returns the new recorder so that a test can switch on recordHover or read last.
    PointerRecorder& Recorded(SceneObject& object) { return object.AddComponent<PointerRecorder>(journal); }

    Journal journal;  // outlives the scene, whose tear-down still sends exits
    UiTestScene scene;
};

// The back box covers x 100 to 300 and the front one 200 to 300, so a click at x 250 lies in both
// and one at x 120 only in the back.
TEST_F(EventSystemTest, OnlyTheTopmostTargetGetsThePress) {
    SceneObject& back = scene.Box("back", {200, 200}, {200, 100});
    SceneObject& front = scene.Box("front", {250, 200}, {100, 100});  // later sibling: drawn on top
    Recorded(back);
    Recorded(front);
    scene.Click({250, 200});
    EXPECT_THAT(journal, ElementsAre("front.Down", "front.Up", "front.Click"));
    journal.clear();
    scene.Click({120, 200});
    EXPECT_THAT(journal, ElementsAre("back.Down", "back.Up", "back.Click"));
    journal.clear();
    // A target without handlers still blocks what is behind it.
    scene.Box("cover", {200, 200}, {400, 400});
    scene.Click({250, 200});
    EXPECT_THAT(journal, IsEmpty());
}

// The plain box has no handler, so a click on it climbs to the panel. The own box has one, so its
// click stops there and the panel hears nothing of it.
TEST_F(EventSystemTest, EventsGoToTheNearestObjectUpTheParentsThatHandlesThem) {
    SceneObject& panel = scene.Box("panel", {400, 300}, {300, 300});
    Recorded(panel);
    SceneObject& plain = scene.Box("plain", {350, 300}, {50, 50}, &panel);
    SceneObject& own = scene.Box("own", {450, 300}, {50, 50}, &panel);
    auto& ownRecorder = Recorded(own);
    scene.Click({350, 300});
    scene.Click({450, 300});
    EXPECT_THAT(journal, ElementsAre("panel.Down", "panel.Up", "panel.Click", "own.Down", "own.Up", "own.Click"));
    // The raycast result names the object that was hit.
    EXPECT_EQ(ownRecorder.last.pointerPressRaycast.Get(), &own);
    journal.clear();
    // A disabled handler is passed over; a graphic that takes no raycasts is seen through.
    ownRecorder.SetEnabled(false);
    // From here the click at (350, 300) hits the panel itself instead of climbing to it from the
    // plain box; the journal looks the same either way.
    plain.GetComponent<Image>()->SetRaycastTarget(false);
    scene.Click({450, 300});
    scene.Click({350, 300});
    EXPECT_THAT(journal, ElementsAre("panel.Down", "panel.Up", "panel.Click", "panel.Down", "panel.Up", "panel.Click"));
    // The disabled recorder heard nothing of the second round, so this is still the copy from its
    // first click.
    EXPECT_EQ(ownRecorder.last.pointerPressRaycast.Get(), &own);
}

// The distance is measured in a straight line from the press: (3, 4) is 5 pixels and stays a
// click, while exactly 10 is already a drag. A drag ends in Up and EndDrag with no Click.
TEST_F(EventSystemTest, APressThatMovesPastTheThresholdIsADragAndNotAClick) {
    struct Case {
        const char* name;
        Vector2 moveBy;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"still", {0, 0}, {"box.Down", "box.Up", "box.Click"}},
        {"5 px", {3, 4}, {"box.Down", "box.Up", "box.Click"}},
        {"just under 10 px", {9.9f, 0}, {"box.Down", "box.Up", "box.Click"}},
        {"10 px", {0, -10}, {"box.Down", "box.BeginDrag", "box.Drag", "box.Up", "box.EndDrag"}},
        {"30 px", {30, 0}, {"box.Down", "box.BeginDrag", "box.Drag", "box.Up", "box.EndDrag"}},
        // Off the object entirely: the drag stays with the object it began on.
        {"250 px", {250, 0}, {"box.Down", "box.BeginDrag", "box.Drag", "box.Up", "box.EndDrag"}},
    };
    // The box covers 200 to 400 both ways, so the 250 pixel move ends at x 550, well outside it,
    // and the box must still get Drag, Up and EndDrag.
    SceneObject& box = scene.Box("box", {300, 300}, {200, 200});
    auto& recorder = Recorded(box);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one box and one recorder, so each must start from an empty journal.
        journal.clear();
        const Vector2 start{300, 300};
        scene.Press(start);
        scene.MoveTo(start + c.moveBy);
        scene.Release(start + c.moveBy);
        EXPECT_EQ(journal, c.expected);
        // The last event is a Click in the short cases and an EndDrag in the long ones; both must
        // carry where the press began, where the pointer is now and which object was pressed.
        EXPECT_EQ(recorder.last.pressPosition, start);
        EXPECT_EQ(recorder.last.position, start + c.moveBy);
        EXPECT_EQ(recorder.last.pointerPress.Get(), &box);
    }
}

TEST_F(EventSystemTest, DragEventsCarryThePointerFrameByFrame) {
    SceneObject& box = scene.Box("box", {300, 300}, {200, 200});
    auto& recorder = Recorded(box);
    scene.Press({300, 300});
    // Five pixels from the press is under the threshold, so nothing is sent yet.
    scene.MoveTo({305, 300});
    EXPECT_THAT(journal, ElementsAre("box.Down"));
    scene.MoveTo({320, 300});
    EXPECT_TRUE(recorder.last.dragging);
    // The delta counts from the pointer's place in the frame before, 305 to 320, and not from the
    // press at 300, although the first 5 pixels were never reported as a drag.
    EXPECT_EQ(recorder.last.delta, Vector2(15, 0));
    scene.runner.Step();  // no movement, no Drag
    scene.MoveTo({320, 290});
    EXPECT_EQ(recorder.last.delta, Vector2(0, -10));
    Vector2 local;
    // The local point is measured from the middle of the box at (300, 300), so the pointer at
    // (320, 290) gives (20, -10).
    ASSERT_TRUE(recorder.last.ScreenPointToLocal(dynamic_cast<RectTransform&>(box.GetTransform()), local));
    EXPECT_EQ(local, Vector2(20, -10));
    scene.Release({320, 290});
    EXPECT_THAT(journal, ElementsAre("box.Down", "box.BeginDrag", "box.Drag", "box.Drag", "box.Up", "box.EndDrag"));
}

// The boxes meet at x 150, so a move from 147 to 154 changes box while staying under the drag
// threshold. The left box still gets the Up, as it took the press; the right one hears nothing.
TEST_F(EventSystemTest, AReleaseOverAnotherObjectIsNoClickForEither) {
    SceneObject& left = scene.Box("left", {100, 100}, {100, 100});
    SceneObject& right = scene.Box("right", {200, 100}, {100, 100});
    Recorded(left);
    Recorded(right);
    scene.Press({147, 100});
    scene.Release({154, 100});  // 7 px: not a drag, but over the other box
    EXPECT_THAT(journal, ElementsAre("left.Down", "left.Up"));
}

TEST_F(EventSystemTest, LosingFocusCancelsThePressWithoutAClick) {
    SceneObject& box = scene.Box("box", {300, 300}, {200, 200});
    Recorded(box);
    scene.Press({300, 300});
    scene.MoveTo({340, 300});
    // Lets go of every button without a release at a position. The drag must still be closed with
    // Up and EndDrag, or the object would stay in mid-drag.
    scene.input.ReleaseAll();
    scene.runner.Step();
    // A second frame would show any event sent twice.
    scene.runner.Step();
    EXPECT_THAT(journal, ElementsAre("box.Down", "box.BeginDrag", "box.Drag", "box.Up", "box.EndDrag"));
    EXPECT_FALSE(scene.events->IsPointerPressed(0));
}

TEST_F(EventSystemTest, APressOutsideTheSelectedObjectDeselectsIt) {
    SceneObject& field = scene.Box("field", {100, 100}, {100, 50});
    scene.Box("inner", {100, 100}, {20, 20}, &field);
    scene.Box("elsewhere", {400, 400}, {100, 100});
    Recorded(field);
    scene.events->SetSelected(&field);
    // Selecting the object that is already selected sends nothing: the journal below has one
    // Select for these two calls.
    scene.events->SetSelected(&field);
    scene.Click({100, 100});  // on a child of the selected object: the focus stays
    EXPECT_EQ(scene.events->CurrentSelected(), &field);
    // The object hit here has no handlers and does not become selected itself, but pressing it
    // still clears the selection.
    scene.Click({400, 400});
    EXPECT_EQ(scene.events->CurrentSelected(), nullptr);
    scene.events->SetSelected(&field);
    scene.Click({700, 50});  // on nothing at all
    EXPECT_EQ(scene.events->CurrentSelected(), nullptr);
    EXPECT_THAT(journal, ElementsAre("field.Select", "field.Down", "field.Up", "field.Click", "field.Deselect",
                                     "field.Select", "field.Deselect"));
}

// Hover belongs to the object that handles it, not to the graphic hit, so the child counts as part
// of a. Going from a to b gives the Exit before the Enter, and the last move, onto nothing, leaves
// b.
TEST_F(EventSystemTest, TheMouseEntersAndExitsHandlersAsItMoves) {
    SceneObject& a = scene.Box("a", {100, 100}, {100, 100});
    scene.Box("child", {100, 100}, {20, 20}, &a);
    SceneObject& b = scene.Box("b", {300, 100}, {100, 100});
    Recorded(a).recordHover = true;
    Recorded(b).recordHover = true;
    scene.MoveTo({90, 90});
    scene.MoveTo({100, 100});  // onto a child without handlers: still over a
    scene.Click({100, 100});
    scene.MoveTo({300, 100});
    scene.MoveTo({600, 500});
    EXPECT_THAT(journal, ElementsAre("a.Enter", "a.Down", "a.Up", "a.Click", "a.Exit", "b.Enter", "b.Exit"));
}

// An image that counts the raycasts that test it.
class CountedImage : public Image {
public:
    // Mutable because the hit test that counts is const.
    mutable int tested = 0;
    // Gives the plain image's answer, so counting does not change what is hit.
    bool HitsScreenPoint(const Vector2& screen) const override {
        ++tested;
        return Image::HitsScreenPoint(screen);
    }
};

TEST_F(EventSystemTest, AStillMouseOverAStillSceneIsNotRaycastAgain) {
    SceneObject& box = scene.Box("box", {400, 300}, {100, 100});
    // The journal cannot tell a raycast that finds the same object from no raycast at all, so this
    // graphic's count shows it.
    auto& counted = box.AddComponent<CountedImage>();
    Recorded(box).recordHover = true;
    scene.MoveTo({400, 300});
    const int afterMove = counted.tested;
    // Without this check the comparisons below would also pass if the image were never tested.
    EXPECT_GT(afterMove, 0);
    scene.runner.Step(30);
    EXPECT_EQ(counted.tested, afterMove);
    box.GetComponent<Image>()->SetColor(Color::red);  // looks, not layout
    scene.runner.Step();
    EXPECT_EQ(counted.tested, afterMove);
    // One pixel on is still inside the box: the pointer is raycast again, but no second Enter
    // follows.
    scene.MoveTo({401, 300});
    EXPECT_GT(counted.tested, afterMove);
    EXPECT_THAT(journal, ElementsAre("box.Enter"));
}

// A handler box that starts out of reach of the mouse at (400, 300); reveal brings it under the
// mouse, hide takes it away again, each in its own way. A handler made inactive or disabled hears no
// exit, but the mouse has left it all the same and enters it anew.
struct HoverCase {
    const char* name;
    // Plain function pointers, which the lambdas in the table convert to because they capture
    // nothing.
    void (*setUp)(SceneObject& box, SceneObject& cover);
    void (*reveal)(SceneObject& box, SceneObject& cover);
    void (*hide)(SceneObject& box, SceneObject& cover);
    // False where hiding turns off the handler itself, as an inactive object or a disabled
    // recorder. In the other cases the handler stays live and must be told.
    bool exitHeard = true;
};
// GoogleTest finds this by its name and argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

// For objects whose transform is a RectTransform, as the scene's boxes have; the cast's result is
// used unchecked.
RectTransform& RectOf(SceneObject& object) { return *dynamic_cast<RectTransform*>(&object.GetTransform()); }

// Takes the parameter through WithParamInterface because EventSystemTest is already a test
// fixture; TestWithParam would bring in a second Test base.
class HoverUnderAStillMouseTest : public EventSystemTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverUnderAStillMouseTest, EntersAndExitsAsTheSceneChanges) {
    const HoverCase& c = GetParam();
    SceneObject& box = scene.Box("box", {400, 300}, {100, 100});
    Recorded(box).recordHover = true;
    SceneObject& cover = scene.Box("cover", {100, 100}, {50, 50});  // a target without handlers
    c.setUp(box, cover);
    scene.MoveTo({400, 300});
    // The mouse does not move after this. The empty journal proves that the box starts out of
    // reach, so the Enter below can only come from the reveal.
    scene.runner.Step(3);
    ASSERT_THAT(journal, IsEmpty());
    c.reveal(box, cover);
    // A single frame must be enough for the change to be noticed.
    scene.runner.Step();
    EXPECT_THAT(journal, ElementsAre("box.Enter"));
    // These extra frames would show an Enter repeated while nothing changes.
    scene.runner.Step(3);
    c.hide(box, cover);
    scene.runner.Step(3);
    c.reveal(box, cover);
    scene.runner.Step();
    // The second Enter is expected in both branches: even when no Exit could be heard, the box
    // must have been forgotten as hovered, or revealing it would send nothing.
    if (c.exitHeard) {
        EXPECT_THAT(journal, ElementsAre("box.Enter", "box.Exit", "box.Enter"));
    } else {
        EXPECT_THAT(journal, ElementsAre("box.Enter", "box.Enter"));
    }
}

// The mouse is at x 400 and the box is 100 wide. Centred at 600 it covers 550 to 650 and is
// missed; at 420 it covers 370 to 470. Grown from 300, a scale of 2.5 widens 250 to 350 into 175
// to 425. With its anchor at 400, a pivot of 2 puts it at 200 to 300, a pivot of 0.5 at 350 to 450
// and a pivot of -1 at 500 to 600.
INSTANTIATE_TEST_SUITE_P(
    Changes, HoverUnderAStillMouseTest,
    ::testing::Values(
        HoverCase{"activated", [](SceneObject& box, SceneObject&) { box.SetActive(false); },
                  [](SceneObject& box, SceneObject&) { box.SetActive(true); },
                  [](SceneObject& box, SceneObject&) { box.SetActive(false); }, false},
        HoverCase{"handler_enabled", [](SceneObject& box, SceneObject&) { box.GetComponent<PointerRecorder>()->SetEnabled(false); },
                  [](SceneObject& box, SceneObject&) { box.GetComponent<PointerRecorder>()->SetEnabled(true); },
                  [](SceneObject& box, SceneObject&) { box.GetComponent<PointerRecorder>()->SetEnabled(false); }, false},
        HoverCase{"moved_in", [](SceneObject& box, SceneObject&) { RectOf(box).SetAnchoredPosition({600, 300}); },
                  [](SceneObject& box, SceneObject&) { RectOf(box).SetAnchoredPosition({420, 300}); },
                  [](SceneObject& box, SceneObject&) { RectOf(box).SetAnchoredPosition({600, 300}); }},
        HoverCase{"grown", [](SceneObject& box, SceneObject&) { RectOf(box).SetAnchoredPosition({300, 300}); },
                  [](SceneObject& box, SceneObject&) { box.GetTransform().SetLocalScale({2.5f, 1, 1}); },
                  [](SceneObject& box, SceneObject&) { box.GetTransform().SetLocalScale({1, 1, 1}); }},
        HoverCase{"pivot_moved", [](SceneObject& box, SceneObject&) { RectOf(box).SetPivot({2, 0.5f}); },
                  [](SceneObject& box, SceneObject&) { RectOf(box).SetPivot({0.5f, 0.5f}); },
                  [](SceneObject& box, SceneObject&) { RectOf(box).SetPivot({-1, 0.5f}); }},
        HoverCase{"raycast_target", [](SceneObject& box, SceneObject&) { box.GetComponent<Image>()->SetRaycastTarget(false); },
                  [](SceneObject& box, SceneObject&) { box.GetComponent<Image>()->SetRaycastTarget(true); },
                  [](SceneObject& box, SceneObject&) { box.GetComponent<Image>()->SetRaycastTarget(false); }},
        HoverCase{"uncovered",
                  [](SceneObject&, SceneObject& cover) {
                      // At this place and size the cover spans 300 to 500 by 200 to 400 and hides
                      // the whole box. It was made after the box, so it already lies on top; the
                      // other steps only change the sibling order.
                      RectOf(cover).SetAnchoredPosition({400, 300});
                      RectOf(cover).SetSizeDelta({200, 200});
                  },
                  [](SceneObject&, SceneObject& cover) { cover.SetAsFirstSibling(); },
                  [](SceneObject&, SceneObject& cover) { cover.SetAsLastSibling(); }}),
    [](const ::testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

// The new box is a later sibling and lies on top, so one frame moves the hover from the box
// beneath to it. Once it is gone, the one beneath is entered anew.
TEST_F(EventSystemTest, AnObjectMadeUnderAStillMouseIsEnteredAndOneDestroyedThereIsLeft) {
    SceneObject& under = scene.Box("under", {400, 300}, {300, 300});
    Recorded(under).recordHover = true;
    scene.MoveTo({400, 300});
    scene.runner.Step(3);
    SceneObject& box = scene.Box("box", {400, 300}, {100, 100});
    Recorded(box).recordHover = true;
    scene.runner.Step();
    Destroy(box);
    scene.runner.Step(2);  // destroyed at the end of the first
    // A destroyed handler hears no exit.
    EXPECT_THAT(journal, ElementsAre("under.Enter", "under.Exit", "box.Enter", "under.Enter"));
}

// The throwing handler is added before the recorder on the same box. The recorder still gets its
// Down, so an exception stops neither the other handlers of that event nor the Up and Click after
// it.
TEST_F(EventSystemTest, AnExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    struct Throwing : Behaviour, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler broke"); }
    };
    SceneObject& box = scene.Box("box", {300, 300}, {200, 200});
    box.AddComponent<Throwing>();
    Recorded(box);
    scene.Click({300, 300});
    EXPECT_THAT(journal, ElementsAre("box.Down", "box.Up", "box.Click"));
    EXPECT_TRUE(scene.runner.Log().Contains(LogLevel::Error, "handler broke"));
}

}  // namespace
}  // namespace engine
