// SPDX-License-Identifier: MIT
// The main window after start-up in each source mode, arranged by the real
// mode switch: every visible widget inside the window and its container, none
// over another except the member list over the wallpaper list, and the texts
// that must show whole. With VELLUMAX_SCREENSHOT_DIR set, the arrangements
// are also saved as pictures to look at.
#include "mainwindow/form1layout.h"
#include "programfixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace
{

struct ModeCase {
    const char* name;
    QByteArray settings;
    int option;
};
VMX_PRINTS_AS_NAME(ModeCase)

QByteArray readHost(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Form1Built : public ProgramFixture, public ::testing::WithParamInterface<ModeCase>
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"),
            readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL")));
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/SEA.BMP"), "BM");
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/MIX.LZH"),
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/mixed.lzh")));
        writeSettings("[READDIR]=C:\\PICS\r\n" + GetParam().settings);
        program().start();
        ASSERT_FALSE(program().ended());
        ASSERT_TRUE(program().form1.Option1[GetParam().option]->value());
    }
};

TEST_P(Form1Built, WidgetsInsideAndApart)
{
    mainwindow::Form1& form = program().form1;
    form.show();
    QWidget* client = form.client();
    struct Placed {
        QString name;
        QRect rect;
        QWidget* parent;
    };
    QList<Placed> placed;
    for (const mainwindow::ControlSpec& c : mainwindow::form1Controls()) {
        toolkit::Control* control = form.find(c.name, c.index);
        if (control == nullptr || c.kind == mainwindow::ControlKind::Timer || !control->widget()->isVisibleTo(client))
            continue;
        QWidget* w = control->widget();
        const QString name = QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()))
            + (c.index >= 0 ? QStringLiteral("(%1)").arg(c.index) : QString());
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

    // The list hint shows both its lines whole at the window's font.
    if (form.Label9->visible()) {
        auto* label = qobject_cast<QLabel*>(form.Label9->widget());
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        EXPECT_LE(2 * metrics.lineSpacing(), label->contentsRect().height());
    }
    // The preview frame, border included, lies inside the window's client.
    const QRect preview = form.Picture1->widget()->geometry();
    EXPECT_LT(preview.right(), client->width() - 1);

    const QByteArray dir = qgetenv("VELLUMAX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        form.window()->grab().save(
            QString::fromLocal8Bit(dir) + QStringLiteral("/main-window-%1.png").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Modes, Form1Built,
    ::testing::Values(ModeCase { "directory", "", 0 },
        ModeCase { "list", "[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\SEA.BMP\r\n[PAPER02]=-C:\\PICS\\MIX.LZH\r\n", 1 },
        ModeCase { "archive", "[LZHMODE]=ON\r\n", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
