/*
 * Poses an arithmetic question and checks the answer button that is pressed. makeTask() writes the
 * question, fills the buttons and stores the right number in result; onAnswer() compares the
 * pressed label with it and reports through state. A wrong answer brings a new question until
 * errorK reaches errorMax. Scripts can read and change these numbers through the property table.
 */
#include "com/privacy/elements/LumParentsTask.h"

#include <string>

#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/TextField.h"
#include "runtime/input/Events.h"

namespace privacy {

namespace {

int whole(double d) { return rt::Value::toInt32(d); }

// The object a press lands on, as a pointer runtime with non-interactive shapes would report it:
// shapes and bitmaps pass the press to their container.
rt::Node* pressedObject(rt::Event& e) {
    // Climbing to the nearest container lets a press on a button's background shape count as a
    // press on the button that holds the label.
    auto* n = dynamic_cast<rt::Node*>(e.target());
    while (n && !dynamic_cast<rt::Container*>(n)) n = n->parentNode();
    return n;
}

}  // namespace

LumParentsTask::LumParentsTask() {
    mc = rt::art::create<rt::Clip>("McParentsTask");
    if (!mc) {
        rt::log::trace("[CtrlEU] parental task: no art 'McParentsTask'");
        return;
    }
    mc->setName("mc");
    addChild(mc);
    if (auto wrong = mc->child<rt::Node>("txt_wrong")) wrong->setVisible(false);
    answers_ = listen(*mc, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { onAnswer(e); });
    makeTask();
}

void LumParentsTask::setField(const char* name, const std::string& text) {
    // Relies on makeTask() having checked mc; a field absent from the art is skipped.
    if (auto tf = mc->child<rt::TextField>(name)) tf->setText(text);
}

void LumParentsTask::makeTask() {
    if (!mc) return;
    auto taskField = mc->child<rt::Node>("txt_task");
    auto xField = mc->child<rt::Node>("txt_X");
    int decoyBase, decoySpan;
    if (version_ == 2) {
        // With random() at 0.5 both times, r is 36 and l is 55 (55.5 cut down), so the task reads
        // "55 - X = 19" and the answer is 36. Since l is at least r, the shown difference is not
        // negative.
        int r = whole(11 + rt::random() * 50);
        int l = whole(r + rt::random() * 39);
        result = r;
        setField("txt_task", std::to_string(l) + " - X = " + std::to_string(l - r));
        setField("txt_X", "X=?");
        if (taskField && xField) taskField->setY(xField->y() - 70);
        decoyBase = 11;
        decoySpan = 89;
    } else {
        // Both factors run from 1 to 9 for random() in [0, 1), so the product lies between 1 and
        // 81.
        int a = whole(1 + rt::random() * 9);
        int b = whole(1 + rt::random() * 9);
        result = a * b;
        setField("txt_task", std::to_string(a) + " x " + std::to_string(b) + " = ");
        setField("txt_X", "");
        if (taskField && xField) taskField->setY(xField->y() - 35);
        decoyBase = 0;
        decoySpan = 100;
    }
    for (int i = 5; i >= 0; --i) {
        auto b = mc->child<rt::Clip>("b" + std::to_string(i));
        if (!b) continue;
        if (auto t = b->child<rt::TextField>("txt")) {
            // The label must not take the press itself, or onAnswer() would not find the button
            // around it.
            t->setMouseEnabled(false);
            t->setText(std::to_string(decoyBase + whole(rt::random() * decoySpan)));
        }
    }
    // Written after the decoys so that it replaces one of them. A decoy may happen to equal the
    // result; it is accepted too, because onAnswer() compares numbers, not buttons.
    if (auto b = mc->child<rt::Clip>("b" + std::to_string(whole(rt::random() * 6))))
        if (auto t = b->child<rt::TextField>("txt")) t->setText(std::to_string(result));
}

void LumParentsTask::onAnswer(rt::Event& e) {
    auto* pressed = dynamic_cast<rt::Clip*>(pressedObject(e));
    auto txt = pressed ? pressed->child<rt::TextField>("txt") : nullptr;
    // Presses beside the buttons find no label and do not count as errors.
    if (!txt) return;
    if (rt::Value(txt->text()).toInt32() == result) {
        state = 1;
        return;
    }
    ++errorK;
    // With errorMax at 3, the first two wrong answers give state 2 and a fresh task, and the third
    // gives state 3.
    if (errorK < errorMax) {
        state = 2;
        if (auto wrong = mc->child<rt::Node>("txt_wrong")) wrong->setVisible(true);
        makeTask();
    } else {
        state = 3;
    }
}

void LumParentsTask::setVersion(int version) {
    // Any other number keeps the current version but still draws a new task.
    if (version == 1 || version == 2) version_ = version;
    makeTask();
}

void LumParentsTask::dispose() {
    // The handler captures this element, so it is cut before the clip is released; makeTask() then
    // does nothing because mc is null.
    answers_.disconnect();
    mc.reset();
    LumEf::dispose();
}

const PropertyTable& LumParentsTask::scriptProperties() const {
    static const PropertyTable t = [] {
        using P = LumParentsTask;
        PropertyTable p(&LumEf::properties());
        auto field = [&p](const char* name, int P::*member) {
            p.add<P>(name, PropKind::Whole, [member](P& e) { return rt::Value(e.*member); },
                     [member](P& e, const rt::Value& v) { e.*member = v.toInt32(); });
        };
        field("state", &P::state);
        field("result", &P::result);
        field("errorK", &P::errorK);
        field("errorMax", &P::errorMax);
        p.add<P>("version", PropKind::Whole, {}, [](P& e, const rt::Value& v) { e.setVersion(v.toInt32()); });
        p.object<P>("mc", [](P& e) { return e.mc; });
        return p;
    }();
    return t;
}

}  // namespace privacy
