// SPDX-License-Identifier: MIT
// The desktop pattern dialog over a temporary prefix with real CONTROL.INI
// and WIN.INI and the real desktop service on a fake backend.
#include "accessories/accessories.h"
#include "accessories/form11.h"
#include "mainwindow/contextfixture.h"
#include "platform/registrystrings.h"

#include <gtest/gtest.h>

namespace
{

const QString kBoxes = QStringLiteral("127 65 65 65 65 65 127 0");
const QString kWeave = QStringLiteral("136 84 34 69 136 21 34 81");

class Form11Test : public ContextFixture
{
protected:
    void SetUp() override
    {
        build();
        accessories::connect(context());
        writeCatalogue({ { QStringLiteral("(None)"), QStringLiteral("(None)") }, { QStringLiteral("Boxes"), kBoxes },
            { QStringLiteral("Weave"), kWeave } });
    }
    void writeCatalogue(const QList<std::pair<QString, QString>>& patterns)
    {
        QByteArray text = "[Patterns]\r\n";
        for (const auto& [name, value] : patterns)
            text += (name + u'=' + value + QStringLiteral("\r\n")).toUtf8();
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/CONTROL.INI"), text);
    }
    void setCurrent(const std::optional<QString>& pattern)
    {
        ASSERT_TRUE(profile.WriteProfileStringA(QStringLiteral("Desktop"), QStringLiteral("Pattern"), pattern).ok());
    }
    QString current() const
    {
        QString buffer(255, u' ');
        const auto got = profile.GetProfileStringA(
            QStringLiteral("Desktop"), QStringLiteral("Pattern"), QStringLiteral("-"), buffer, 255);
        return buffer.left(got);
    }
    void open(const std::function<void(accessories::Form11&)>& script)
    {
        ui.modal([this, script](toolkit::Form& form) {
            EXPECT_EQ(state.CountdownHold, QStringLiteral("ON"));
            script(dynamic_cast<accessories::Form11&>(form));
        });
        form1->Command11->press();
        EXPECT_EQ(state.CountdownHold, QStringLiteral("OFF"));
    }
};

TEST_F(Form11Test, TheCataloguesOrderAndTheCurrentPatternSelected)
{
    struct Case {
        std::optional<QString> current;
        int selected;
    };
    const Case cases[] = {
        { QStringLiteral("(None)"), 0 }, { QStringLiteral("(なし)"), 0 }, { QStringLiteral("Boxes"), 1 },
        { std::nullopt, 2 }, // "" occurs in every name: the last one
        { kWeave, 2 }, // a definition, as the system records it: the pattern it defines
        { QStringLiteral("1 2 3 4 5 6 7 8"), -1 }, // a definition of no pattern listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.value_or(QStringLiteral("no key")).toStdString());
        setCurrent(c.current);
        open([&](accessories::Form11& form) {
            EXPECT_EQ(form.List1->items(),
                (QStringList { QStringLiteral("(None)"), QStringLiteral("Boxes"), QStringLiteral("Weave") }));
            EXPECT_EQ(form.List1->listIndex(), c.selected);
            EXPECT_EQ(form.List1->height(), 2040);
        });
    }
}

TEST_F(Form11Test, SetPutsTheDefinitionOnTheDesktopAndInBothStores)
{
    setCurrent(QStringLiteral("(None)"));
    open([](accessories::Form11& form) {
        form.List1->setListIndex(1);
        form.Command1->press();
        EXPECT_FALSE(form.loaded());
    });
    EXPECT_EQ(current(), kBoxes);
    EXPECT_EQ(platform::RegReadText(registry, platform::kDesktopKey, QStringLiteral("Pattern")), kBoxes);
    ASSERT_EQ(backend.shown.size(), 1);
    // The boxes' edge in the pattern colour over the background: a pattern,
    // not a plain desktop.
    const QImage& screen = backend.shown.last().screen;
    EXPECT_NE(screen.pixel(0, 0), screen.pixel(1, 1));
    // Definitions are what the system records: the next opening finds the
    // pattern by it.
    open([](accessories::Form11& form) {
        EXPECT_EQ(form.List1->listIndex(), 1);
        form.List1->setListIndex(0);
        form.Command1->press();
    });
    EXPECT_EQ(current(), QStringLiteral("(None)"));
    EXPECT_EQ(backend.shown.size(), 2);

    // Cancel, and 設定 with nothing chosen, change nothing.
    open([](accessories::Form11& form) {
        form.List1->setListIndex(2);
        form.Command2->press();
    });
    open([](accessories::Form11& form) {
        form.List1->setListIndex(-1);
        form.Command1->press();
        EXPECT_FALSE(form.loaded());
    });
    EXPECT_EQ(current(), QStringLiteral("(None)"));
    EXPECT_EQ(backend.shown.size(), 2);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Form11Test, AnEmptyCatalogueOrOneCutShortListsOnlyWholeNames)
{
    writeCatalogue({});
    open([](accessories::Form11& form) {
        EXPECT_EQ(form.List1->listCount(), 0);
        form.Command1->press();
    });
    EXPECT_TRUE(backend.shown.isEmpty());

    // Names of 30 characters and their zeros overrun the 1024-character list.
    QList<std::pair<QString, QString>> many;
    for (int i = 0; i < 40; ++i)
        many.append({ QStringLiteral("Pattern number %1 of the set").arg(i, 2, 10, QChar(u'0')), kBoxes });
    writeCatalogue(many);
    open([&](accessories::Form11& form) {
        ASSERT_GT(form.List1->listCount(), 30);
        ASSERT_LT(form.List1->listCount(), 40);
        for (int i = 0; i < form.List1->listCount(); ++i)
            EXPECT_EQ(form.List1->list(i), many.at(i).first);
    });
}

} // namespace
