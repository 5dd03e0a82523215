// SPDX-License-Identifier: MIT
// The built main window in each source mode's arrangement: every visible
// widget inside the window and its container, none over another except the
// member list over the wallpaper list. With VELLUMAX_SCREENSHOT_DIR set, the
// arrangements are also saved as pictures to look at.
#include "mainwindow/form1layout.h"
#include "programfixture.h"

#include <QWidget>

namespace
{

struct ModeCase {
    const char* name;
    mainwindow::SourceMode mode;
};
VMX_PRINTS_AS_NAME(ModeCase)

class Form1Built : public ProgramFixture, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(Form1Built, WidgetsInsideAndApart)
{
    mainwindow::Form1& form = program().form1;
    form.onLoad = {}; // the arrangement alone, without a start-up
    form.onResize = {};
    const mainwindow::Layout layout = mainwindow::startupLayout(GetParam().mode);
    for (const mainwindow::ControlSpec& c : layout) {
        if (toolkit::Control* control = form.find(c.name, c.index)) {
            control->move(c.left, c.top, c.width, c.height);
            control->setVisible(c.visible);
            if (auto* label = dynamic_cast<toolkit::Label*>(control))
                label->setCaption(QString::fromUtf8(c.caption.data(), static_cast<qsizetype>(c.caption.size())));
        }
    }
    form.show();
    QWidget* client = form.client();
    struct Placed {
        QString name;
        QRect rect;
        QWidget* parent;
    };
    QList<Placed> placed;
    for (const mainwindow::ControlSpec& c : layout) {
        toolkit::Control* control = form.find(c.name, c.index);
        if (control == nullptr || !c.visible || c.kind == mainwindow::ControlKind::Timer)
            continue;
        QWidget* w = control->widget();
        const QString name = QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()))
            + (c.index >= 0 ? QStringLiteral("(%1)").arg(c.index) : QString());
        ASSERT_TRUE(w->isVisibleTo(client)) << name.toStdString();
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name.toStdString();
        placed.append({ name, w->geometry(), w->parentWidget() });
    }
    for (int i = 0; i < placed.size(); ++i) {
        for (int j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.parent != b.parent || !a.rect.intersects(b.rect))
                continue;
            const bool memberListOverList = (a.name == u"List1" && b.name == u"List2");
            EXPECT_TRUE(memberListOverList)
                << a.name.toStdString() << " overlaps " << b.name.toStdString() << " " << a.rect.top() << "+"
                << a.rect.height() << " / " << b.rect.top() << "+" << b.rect.height();
        }
    }
    const QByteArray dir = qgetenv("VELLUMAX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        form.window()->grab().save(
            QString::fromLocal8Bit(dir) + QStringLiteral("/main-window-%1.png").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Modes, Form1Built,
    ::testing::Values(ModeCase { "directory", mainwindow::SourceMode::Directory },
        ModeCase { "list", mainwindow::SourceMode::List },
        ModeCase { "archive", mainwindow::SourceMode::ArchiveDirectory }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
