// SPDX-License-Identifier: MIT
// Enter on the focused control, through Qt's real key dispatch: a button
// is pressed, as with Space; a text box keeps Enter for its own handling.
#include "support/qtgtest.h"
#include "toolkit/commandbutton.h"
#include "toolkit/form.h"
#include "toolkit/qtui.h"
#include "toolkit/textbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Two buttons and a text box placed apart on one form. Each button's Click appends its name to
// pressed, and the text box appends its name with the key code it receives, for example "Text1 13"
// for Return.
class KeyForm : public toolkit::Form
{
public:
    explicit KeyForm(toolkit::Ui& ui)
        : toolkit::Form(ui, QStringLiteral("Form3"))
    {
        Command1 = add<toolkit::CommandButton>(QStringLiteral("Command1"), QStringLiteral("OK"));
        Command2 = add<toolkit::CommandButton>(QStringLiteral("Command2"), QStringLiteral("ｷｬﾝｾﾙ"));
        Text1 = add<toolkit::TextBox>(QStringLiteral("Text1"));
        move(0, 0, 4500, 3000);
        Command1->move(150, 150, 1200, 375);
        Command2->move(1500, 150, 1200, 375);
        Text1->move(150, 750, 2000, 300);
        Command1->onClick = [this] { pressed << QStringLiteral("Command1"); };
        Command2->onClick = [this] { pressed << QStringLiteral("Command2"); };
        Text1->onKeyPress = [this](int& key) { pressed << QStringLiteral("Text1 %1").arg(key); };
    }
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;
    toolkit::TextBox* Text1 = nullptr;
    QStringList pressed;
};

struct EnterCase {
    const char* name;
    bool modal;
    const char* focus; // the control given the focus
    Qt::Key key;
    const char* expected;
};
VMX_PRINTS_AS_NAME(EnterCase)

class EnterKey : public ::testing::TestWithParam<EnterCase>
{
};

// Runs each case on a shown form, or under runModal with the press queued on a 50 ms timer so it
// happens once the modal form is up. Each press ends by unloading the form.
TEST_P(EnterKey, PressesTheFocusedButtonOnly)
{
    const EnterCase& c = GetParam();
    toolkit::QtUi ui;
    KeyForm form(ui);
    const QString focus = QString::fromUtf8(c.focus);
    auto press = [&] {
        QWidget* target = focus == QStringLiteral("Command1") ? form.Command1->widget()
            : focus == QStringLiteral("Command2")             ? form.Command2->widget()
                                                              : form.Text1->widget();
        // The window is activated and the target focused before the key is sent, so the key goes
        // through Qt's normal dispatch to the focused control.
        form.window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, c.key);
        form.unload();
    };
    if (c.modal) {
        QTimer::singleShot(50, press);
        ui.runModal(form);
    } else {
        form.show();
        press();
    }
    // Only the focused control may react. pressed holds just that control's entry, so Enter
    // reaching a button other than the focused one would add a second name.
    EXPECT_EQ(form.pressed.join(u','), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Forms, EnterKey,
    ::testing::Values(EnterCase { "PlainFormReturn", false, "Command2", Qt::Key_Return, "Command2" },
        EnterCase { "PlainFormKeypadEnter", false, "Command1", Qt::Key_Enter, "Command1" },
        EnterCase { "PlainFormSpace", false, "Command1", Qt::Key_Space, "Command1" },
        EnterCase { "PlainFormTextBox", false, "Text1", Qt::Key_Return, "Text1 13" },
        EnterCase { "ModalFormReturn", true, "Command2", Qt::Key_Return, "Command2" },
        EnterCase { "ModalFormTextBox", true, "Text1", Qt::Key_Return, "Text1 13" }),
    [](const auto& info) { return std::string(info.param.name); });

// A message box answers Enter with the button that has the focus, the
// first one until the user moves on.
TEST(EnterKeyInAMessageBox, PressesTheFocusedButton)
{
    // Zero, one or two Tabs before Return must give Yes, No and Cancel in turn. So the focus
    // starts on the first button and Return answers with whichever button holds it.
    for (const int tabs : { 0, 1, 2 }) {
        toolkit::QtUi ui;
        toolkit::Form owner(ui, QStringLiteral("Form1"));
        owner.show();
        QTimer poll;
        poll.setInterval(10);
        bool pressed = false;
        // The timer checks every 10 ms until a message box is the active modal widget, then sends
        // the keys once. pressed keeps later ticks from sending them again while the box closes.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || pressed)
                return;
            pressed = true;
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        });
        poll.start();
        const int answer
            = toolkit::MsgBox(ui, owner.window(), QStringLiteral("保存しますか？"), 35, QStringLiteral("t"));
        const int expected[] = { toolkit::kAnswerYes, toolkit::kAnswerNo, toolkit::kAnswerCancel };
        EXPECT_EQ(answer, expected[tabs]) << tabs << " tabs";
    }
}

} // namespace
