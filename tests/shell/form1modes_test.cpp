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
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

// Each instance describes one source mode. name labels the test and its screenshot, settings is
// appended after the READDIR line, and option is the Option1 index that start-up must select. The
// tests also use option to index their per-mode tables.
struct ModeCase {
    const char* name;
    QByteArray settings;
    int option;
};
VMX_PRINTS_AS_NAME(ModeCase)

QByteArray readHost(const QString& path)
{
    // readHost returns an empty array when the file cannot be opened, so a missing host file
    // becomes an empty file in the prefix rather than an error here.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Form1Built : public ProgramFixture, public ::testing::WithParamInterface<ModeCase>
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The prefix gets the archive library from the build folder, plus a bitmap and an LZH
        // archive under C:\PICS, which READDIR then names.
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/SYSTEM32/UNLHA32.DLL"),
            readHost(QStringLiteral(VELLUMAX_BIN_DIR "/UNLHA32.DLL")));
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/SEA.BMP"), "BM");
        prefix.writeFile(QStringLiteral("prefix/drive_c/PICS/MIX.LZH"),
            readHost(QStringLiteral(VELLUMAX_TESTDATA_DIR "/lzh/mixed.lzh")));
        writeSettings("[READDIR]=C:\\PICS\r\n" + GetParam().settings);
        program().start();
        ASSERT_FALSE(program().ended());
        // The later tests index their tables by option, so start-up must already have chosen the
        // mode the settings ask for.
        ASSERT_TRUE(program().form1.Option1[GetParam().option]->value());
    }
};

// Each visible control that is not a timer must lie inside its parent's rectangle. No two siblings
// may intersect, except List1 with List2.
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
        // isVisibleTo(client) follows visibility through the chain of parents up to the client, so
        // a control inside a hidden container counts as hidden and is left out.
        if (control == nullptr || c.kind == mainwindow::ControlKind::Timer || !control->widget()->isVisibleTo(client))
            continue;
        QWidget* w = control->widget();
        // Array members get their index in parentheses, e.g. Option1(2), which matches the names
        // in the overlap message.
        const QString name = QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()))
            + (c.index >= 0 ? QStringLiteral("(%1)").arg(c.index) : QString());
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name.toStdString();
        placed.append({ name, w->geometry(), w->parentWidget() });
    }
    // Each unordered pair is checked once, because j starts after i. Only siblings share
    // coordinates, so pairs with different parents are skipped.
    for (int i = 0; i < placed.size(); ++i) {
        for (int j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.parent != b.parent || !a.rect.intersects(b.rect))
                continue;
            // The overlap is accepted only in this order, with List1 placed earlier in the table
            // than List2.
            const bool memberListOverList = (a.name == u"List1" && b.name == u"List2");
            EXPECT_TRUE(memberListOverList)
                << a.name.toStdString() << " overlaps " << b.name.toStdString() << " " << a.rect.top() << "+"
                << a.rect.height() << " / " << b.rect.top() << "+" << b.rect.height();
        }
    }

    // The list hint shows both its lines whole at the window's font.
    if (form.Label9->visible()) {
        // Each line's advance is compared with the label's content width, and two line spacings
        // are compared with its content height.
        auto* label = qobject_cast<QLabel*>(form.Label9->widget());
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        for (const QString& line : label->text().split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        EXPECT_LE(2 * metrics.lineSpacing(), label->contentsRect().height());
    }
    // The preview frame, border included, lies inside the window's client.
    const QRect preview = form.Picture1->widget()->geometry();
    // QRect::right() is left + width - 1, so a frame that reaches the client's last pixel column
    // also fails.
    EXPECT_LT(preview.right(), client->width() - 1);

    // Pictures are saved only when the variable is set, named after the mode, e.g.
    // main-window-list.png.
    const QByteArray dir = qgetenv("VELLUMAX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        form.window()->grab().save(
            QString::fromLocal8Bit(dir) + QStringLiteral("/main-window-%1.png").arg(GetParam().name));
}

// The window start-up leaves stands as the layout table's start-up
// arrangement of its mode says: the same controls shown, at the same places.
TEST_P(Form1Built, StandsAsTheStartupLayoutOfItsMode)
{
    // The array is indexed by option, so its order must match the instances: 0 is directory, 1 is
    // list and 2 is archive.
    static constexpr mainwindow::SourceMode kModes[]
        = { mainwindow::SourceMode::Directory, mainwindow::SourceMode::List, mainwindow::SourceMode::ArchiveDirectory };
    const mainwindow::Layout expected = mainwindow::startupLayout(kModes[GetParam().option]);
    const mainwindow::Layout real = program().form1.arrangement();
    // Entries are compared by position, so both layouts must list their controls in the same
    // order.
    ASSERT_EQ(real.size(), expected.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
        const mainwindow::ControlSpec& want = expected[i];
        const mainwindow::ControlSpec& got = real[i];
        if (want.kind == mainwindow::ControlKind::Timer)
            continue;
        SCOPED_TRACE(std::string(want.name) + (want.index >= 0 ? "(" + std::to_string(want.index) + ")" : ""));
        EXPECT_EQ(got.visible, want.visible);
        // A hidden control only has to be hidden in both layouts; its geometry is not compared.
        // Label widths are skipped as well.
        if (!want.visible)
            continue;
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        if (want.kind != mainwindow::ControlKind::Label)
            EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
    }
}

// Which panes each mode shows and hides, on the real window.
TEST_P(Form1Built, ShowsAndHidesThePanes)
{
    struct Panes {
        std::vector<std::string_view> shown;
        std::vector<std::string_view> hidden;
    };
    // The rows follow option order: directory, list, archive. Label1 is shown in all three modes.
    const Panes panes[] = {
        { { "Label2", "Label4", "Drive1", "Dir1", "File1", "Text1", "Text3", "Label1", "Label3", "Label6" },
            { "List2", "Label12", "List1", "Label9", "Label11", "Text4", "Command2", "Command7", "Command8",
                "Command13", "Command9" } },
        { { "List1", "Label9", "Label11", "Text4", "Command2", "Command7", "Command8", "Command13", "Command9",
              "Label1" },
            { "List2", "Label2", "Label4", "Label12", "File1", "Dir1", "Drive1", "Text1", "Text3", "Label3",
                "Label6" } },
        { { "List2", "Label2", "Label4", "Label12", "Drive1", "Dir1", "File1", "Text1", "Text3", "Label1", "Label3",
              "Label6" },
            { "List1", "Label9", "Label11", "Text4", "Command2", "Command7", "Command8", "Command13", "Command9" } },
    };
    const mainwindow::Form1& form = program().form1;
    const Panes& p = panes[GetParam().option];
    for (std::string_view name : p.shown)
        EXPECT_TRUE(form.find(name)->visible()) << name;
    for (std::string_view name : p.hidden)
        EXPECT_FALSE(form.find(name)->visible()) << name;
}

// What no mode switches shows in every mode.
TEST_P(Form1Built, ControlsOutsideTheSwitchShow)
{
    std::set<std::string_view> switched;
    // The names that the switch to Directory changes are taken as the switched set. Everything
    // else in the table, except timers and Picture2, must be visible whatever the mode.
    for (const mainwindow::LayoutChange& change : mainwindow::sourceModeChanges(mainwindow::SourceMode::Directory))
        switched.insert(change.name);
    for (const mainwindow::ControlSpec& c : mainwindow::form1Controls()) {
        if (switched.count(c.name) || c.kind == mainwindow::ControlKind::Timer || c.name == "Picture2")
            continue;
        EXPECT_TRUE(program().form1.find(c.name, c.index)->visible()) << c.name;
    }
}

// A mode's arrangement must not depend on the mode before it: whatever was
// switched from, the same controls show, at the same places, with the same
// captions and file pattern.
TEST_P(Form1Built, ArrangementDoesNotDependOnThePreviousMode)
{
    // Only the list instance runs the body, since its settings give the list mode the rows it
    // needs. The other two instances skip.
    if (GetParam().option != 1)
        GTEST_SKIP() << "switched through from the list case, whose rows the list mode needs";
    mainwindow::Form1& form = program().form1;
    struct Seen {
        mainwindow::Layout layout;
        QStringList captions;
        QString pattern;
    };
    // Each snapshot holds the arrangement, the captions of visible labels in layout order, and
    // File1's pattern, or an empty pattern while File1 is hidden.
    const auto seen = [&form] {
        // What a hidden control still holds is not seen.
        Seen now { form.arrangement(), {}, form.File1->visible() ? form.File1->pattern() : QString() };
        for (const mainwindow::ControlSpec& c : now.layout) {
            // qobject_cast yields null for controls that are not labels, so only labels add
            // captions.
            auto* label = qobject_cast<toolkit::Label*>(form.find(c.name, c.index));
            if (label != nullptr && label->visible())
                now.captions << label->caption();
        }
        return now;
    };
    // For each target mode, the test switches in from each of the other two modes and compares the
    // second result with the first. For example, for a target of 1, the switch from 0 is recorded
    // and the switch from 2 is compared against it.
    for (int to = 0; to < 3; ++to) {
        std::optional<Seen> first;
        for (int from = 0; from < 3; ++from) {
            if (from == to)
                continue;
            // Selecting the from mode first makes the switch into the target start from that
            // mode's arrangement.
            form.Option1[from]->setValue(true);
            form.Option1[to]->setValue(true);
            const Seen now = seen();
            if (!first) {
                first = now;
                continue;
            }
            SCOPED_TRACE("from mode " + std::to_string(from) + " to " + std::to_string(to));
            EXPECT_EQ(now.captions, first->captions);
            EXPECT_EQ(now.pattern, first->pattern);
            for (std::size_t i = 0; i < now.layout.size(); ++i) {
                const mainwindow::ControlSpec& a = now.layout[i];
                const mainwindow::ControlSpec& b = first->layout[i];
                SCOPED_TRACE(std::string(b.name));
                EXPECT_EQ(a.visible, b.visible);
                if (!b.visible)
                    continue;
                EXPECT_EQ(a.left, b.left);
                EXPECT_EQ(a.top, b.top);
                EXPECT_EQ(a.width, b.width);
                EXPECT_EQ(a.height, b.height);
            }
        }
    }
}

// The directory instance adds no settings. The list instance turns FILEMOD off and names both
// files, and the archive instance turns LZHMODE on. The last argument names each instance after
// ModeCase::name.
INSTANTIATE_TEST_SUITE_P(Modes, Form1Built,
    ::testing::Values(ModeCase { "directory", "", 0 },
        ModeCase { "list", "[FILEMOD]=OFF\r\n[PAPER01]=+C:\\PICS\\SEA.BMP\r\n[PAPER02]=-C:\\PICS\\MIX.LZH\r\n", 1 },
        ModeCase { "archive", "[LZHMODE]=ON\r\n", 2 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
