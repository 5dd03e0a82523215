// SPDX-License-Identifier: MIT
#include "form1.h"

#include "artwork.h"
#include "platform/dosfiles.h"
#include "platform/picturenames.h"

#include <QMap>
#include <cmath>

namespace mainwindow
{

namespace
{

// The left and right borders of a fixed window, 3 pixels each.
constexpr double kBorderTwips = 2 * 3 * 15;

// Copies the view's bytes as UTF-8 using its size, so the views from the layout tables need no
// terminating zero.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString key(std::string_view name, int index)
{
    // Single controls are stored under their bare name and array members under name plus index, so
    // Option1 with index 2 becomes the key Option1(2) while Label1 with index -1 stays Label1.
    return index < 0 ? text(name) : text(name) + u'(' + QString::number(index) + u')';
}

} // namespace

Form1::Form1(toolkit::Ui& ui, platform::DosFiles& files)
    : toolkit::Form(ui, QStringLiteral("Form1"))
{
    setCaption(text(kForm1Caption));
    setIcon(programIcon());
    setBorderStyle(toolkit::BorderStyle::FixedSingle);
    setMaxButton(false);
    setMinButton(true);
    buildMenus();
    // Menus are built before the controls, and both steps bind the public member pointers from the
    // tables; the sizing below then takes kBorderTwips, 2 × 3 × 15 = 90 twips, off the designed
    // width.
    buildControls(files);
    // The designed width is the window's own, its 3-pixel borders included;
    // the designed height is the client area's below the menu bar.
    sizeToClient(kNormalWidth - kBorderTwips, kNormalHeight);
}

Form1::~Form1() = default;

// QMap::value yields a null pointer for a name or index the map lacks, and every caller in this
// file skips such a result.
toolkit::Control* Form1::find(std::string_view name, int index) const { return m_byName.value(key(name, index)); }

void Form1::applyLayout(std::span<const LayoutChange> changes)
{
    // A change naming no built control is skipped rather than treated as an error.
    for (const LayoutChange& change : changes) {
        toolkit::Control* control = find(change.name, change.index);
        if (control == nullptr)
            continue;
        // Left is never changed; a change that sets any of top, width or height moves the control
        // once, keeping its current value for each part left unset.
        if (change.top || change.width || change.height)
            control->move(control->left(), change.top.value_or(static_cast<int>(control->top())),
                change.width.value_or(static_cast<int>(control->width())),
                change.height.value_or(static_cast<int>(control->height())));
        // A caption on anything but a Label, or a pattern on anything but a FileListBox, is
        // dropped because qobject_cast gives null; both pass through the all-formats translation,
        // so the design's bitmap caption and pattern follow m_allFormats.
        if (change.caption) {
            if (auto* label = qobject_cast<toolkit::Label*>(control))
                label->setCaption(pictureCaption(text(*change.caption)));
        }
        if (change.pattern) {
            if (auto* files = qobject_cast<toolkit::FileListBox*>(control))
                files->setPattern(picturePatternFor(text(*change.pattern)));
        }
        if (change.visible)
            control->setVisible(*change.visible);
    }
}

QString Form1::pictureCaption(const QString& designed) const
{
    // Only the exact design bitmap caption is swapped; the archive caption and any other text pass
    // through unchanged.
    return designed == pictureFilesCaption(false) ? pictureFilesCaption(m_allFormats) : designed;
}

QString Form1::picturePatternFor(const QString& designed) const
{
    return designed == platform::picturePattern(false) ? platform::picturePattern(m_allFormats) : designed;
}

void Form1::setAllFormats(bool on)
{
    if (on == m_allFormats)
        return;
    // The old texts are taken before the flag flips, so only controls still showing the previous
    // picture caption or pattern are updated; a Label4 showing the archive caption or a File1
    // listing archives is left alone.
    const QString oldCaption = pictureFilesCaption(m_allFormats);
    const QString oldPattern = platform::picturePattern(m_allFormats);
    m_allFormats = on;
    // Label4 and Label12 are the two labels whose design caption is the picture-files caption.
    for (toolkit::Label* label : { Label4, Label12 }) {
        if (label != nullptr && label->caption() == oldCaption)
            label->setCaption(pictureFilesCaption(on));
    }
    if (File1 != nullptr && File1->pattern() == oldPattern)
        File1->setPattern(platform::picturePattern(on));
}

Layout Form1::arrangement() const
{
    // Starting from the design table keeps captions, patterns and every field not read back here
    // as designed; kinds that build no control (Frame, Line, Form) keep their design places.
    Layout layout = designLayout();
    for (ControlSpec& c : layout) {
        const toolkit::Control* control = find(c.name, c.index);
        if (control == nullptr)
            continue;
        // Places are rounded to the nearest whole twip to fit the table's int fields.
        c.left = static_cast<int>(std::lround(control->left()));
        c.top = static_cast<int>(std::lround(control->top()));
        c.width = static_cast<int>(std::lround(control->width()));
        c.height = static_cast<int>(std::lround(control->height()));
        c.visible = control->visible();
    }
    return layout;
}

void Form1::rearrange(const std::function<void(Layout&)>& change)
{
    // The callback edits a copy; entry i of after is then compared with entry i of before, so
    // change must keep the table's entries and their order.
    const Layout before = arrangement();
    Layout after = before;
    change(after);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const ControlSpec& was = before[i];
        const ControlSpec& now = after[i];
        toolkit::Control* control = find(now.name, now.index);
        if (control == nullptr)
            continue;
        // A control is moved only when one of its four numbers differs, and then with all four
        // from the new layout; visibility is set only when it flipped.
        if (now.left != was.left || now.top != was.top || now.width != was.width || now.height != was.height)
            control->move(now.left, now.top, now.width, now.height);
        if (now.visible != was.visible)
            control->setVisible(now.visible);
    }
}

void Form1::buildControls(platform::DosFiles& files)
{
    using K = ControlKind;
    // Controls made so far, by plain name, so that a later entry can be placed inside the one
    // named in its container field; a container must therefore precede its contents in the table,
    // as Picture1 precedes Image1 and Picture2.
    QMap<QString, toolkit::Control*> containers;
    for (const ControlSpec& c : form1Controls()) {
        const QString name = text(c.name);
        toolkit::Control* container = c.container.empty() ? nullptr : containers.value(text(c.container));
        toolkit::Control* made = nullptr;
        switch (c.kind) {
        case K::Label: {
            auto* l = addIn<toolkit::Label>(container, name, pictureCaption(text(c.caption)));
            // Word wrap is turned on only for captions with a line break, such as Label9's
            // two-line hint.
            l->setWordWrap(c.caption.find('\n') != std::string_view::npos);
            made = l;
            break;
        }
        case K::TextBox: {
            auto* t = addIn<toolkit::TextBox>(container, name);
            t->setText(text(c.caption));
            t->setLocked(c.readOnly);
            made = t;
            break;
        }
        case K::CommandButton:
            made = addIn<toolkit::CommandButton>(container, name, text(c.caption));
            break;
        case K::CheckBox: {
            auto* b = addIn<toolkit::CheckBox>(container, name, text(c.caption));
            b->setValue(c.checked ? 1 : 0);
            made = b;
            break;
        }
        case K::OptionButton: {
            auto* o = addIn<toolkit::OptionButton>(container, name, text(c.caption));
            // Each option button joins the Option1 array at its table index, not at its row
            // position.
            Option1.add(c.index, o);
            o->setValue(c.checked);
            made = o;
            break;
        }
        case K::VScrollBar: {
            auto* s = addIn<toolkit::VScrollBar>(container, name);
            s->setRange(c.minimum, c.maximum);
            s->setValue(c.value);
            made = s;
            break;
        }
        case K::ListBox:
            made = addIn<toolkit::ListBox>(container, name);
            break;
        case K::DriveListBox:
            made = addIn<toolkit::DriveListBox>(container, name, files.world());
            break;
        case K::DirListBox:
            made = addIn<toolkit::DirListBox>(container, name, files);
            break;
        case K::FileListBox: {
            auto* f = addIn<toolkit::FileListBox>(container, name, files);
            f->setPattern(picturePatternFor(text(c.pattern)));
            made = f;
            break;
        }
        case K::PictureBox: {
            auto* p = addIn<toolkit::PictureBox>(container, name);
            if (c.whiteBackground)
                p->setBackColor(Qt::white);
            made = p;
            break;
        }
        case K::Image: {
            auto* i = addIn<toolkit::ImageBox>(container, name);
            i->setStretch(c.stretch);
            made = i;
            break;
        }
        case K::Timer: {
            // The last argument is true only for a positive interval: true for Timer2 at 1000,
            // false for Timer3 at 0.
            auto* t = addIn<toolkit::Timer>(container, name, c.interval, c.interval > 0);
            made = t;
            break;
        }
        case K::Frame:
        case K::Line:
        case K::Form: // the window itself is no control of its own
            break;
        }
        // Frames, lines and the form entry make nothing, so they never reach m_byName or the
        // containers map.
        if (made == nullptr)
            continue;
        made->move(c.left, c.top, c.width, c.height);
        made->setVisible(c.visible);
        made->setEnabled(c.enabled);
        // Indexed controls are stored under name(index) in m_byName, while containers keeps only
        // the last control made under each plain name.
        m_byName.insert(key(c.name, c.index), made);
        containers.insert(name, made);
    }

    // Binds each member by plain-name lookup and dynamic_cast to the member's type; a missing
    // control or one of another kind leaves the member null, which Q_ASSERT_X reports in debug
    // builds.
    auto as = [this]<class T>(T*& member, const char* name) {
        member = dynamic_cast<T*>(m_byName.value(QString::fromLatin1(name)));
        Q_ASSERT_X(member, "Form1", name);
    };
    as(Label1, "Label1");
    as(Label2, "Label2");
    as(Label3, "Label3");
    as(Label4, "Label4");
    as(Label5, "Label5");
    as(Label6, "Label6");
    as(Label8, "Label8");
    as(Label9, "Label9");
    as(Label10, "Label10");
    as(Label11, "Label11");
    as(Label12, "Label12");
    as(Text1, "Text1");
    as(Text2, "Text2");
    as(Text3, "Text3");
    as(Text4, "Text4");
    as(Command1, "Command1");
    as(Command2, "Command2");
    as(Command3, "Command3");
    as(Command4, "Command4");
    as(Command5, "Command5");
    as(Command6, "Command6");
    as(Command7, "Command7");
    as(Command8, "Command8");
    as(Command9, "Command9");
    as(Command10, "Command10");
    as(Command11, "Command11");
    as(Command12, "Command12");
    as(Command13, "Command13");
    as(Command14, "Command14");
    as(Command15, "Command15");
    as(Command16, "Command16");
    as(Command17, "Command17");
    as(Command19, "Command19");
    as(Check1, "Check1");
    as(Check2, "Check2");
    as(List1, "List1");
    as(List2, "List2");
    as(Drive1, "Drive1");
    as(Dir1, "Dir1");
    as(File1, "File1");
    as(Picture1, "Picture1");
    as(Picture2, "Picture2");
    as(Image1, "Image1");
    as(VScroll1, "VScroll1");
    as(Timer2, "Timer2");
    as(Timer3, "Timer3");
}

void Form1::buildMenus()
{
    // Menus made so far, by name, used to find each item's parent, so a parent must come before
    // its items in the table.
    QMap<QString, toolkit::Menu*> made;
    for (const MenuSpec& m : form1Menus()) {
        toolkit::Menu* parent = m.parent.empty() ? nullptr : made.value(text(m.parent));
        const QString caption = m.separator ? QStringLiteral("-") : text(m.caption);
        toolkit::Menu* item
            = parent == nullptr ? addMenu(text(m.name), caption) : addMenuItem(parent, text(m.name), caption);
        item->setChecked(m.checked);
        item->setVisible(m.visible);
        item->setEnabled(m.enabled);
        // Indexed items go only into OPTMENU and are never stored by name, so they cannot serve as
        // parents and are not bound below.
        if (m.index >= 0)
            OPTMENU.add(m.index, item);
        else
            made.insert(text(m.name), item);
    }
    auto as = [&](toolkit::Menu*& member, const char* name) {
        member = made.value(QString::fromLatin1(name));
        Q_ASSERT_X(member, "Form1 menu", name);
    };
    as(OPTSET, "OPTSET");
    as(OPT, "OPT");
    as(FONT, "FONT");
    as(SIZESET, "SIZESET");
    as(CAPSET, "CAPSET");
    as(STPWIN, "STPWIN");
    as(WPORIGIN, "WPORIGIN");
    as(ULD, "ULD");
    as(joutai, "joutai");
    as(STCHANGE, "STCHANGE");
    as(ICONST, "ICONST");
    as(HIDEICON, "HIDEICON");
    as(DROPOK, "DROPOK");
    as(SIZECHECK, "SIZECHECK");
    as(MAXCHG, "MAXCHG");
    as(JIKAN, "JIKAN");
    as(wintask, "wintask");
    as(PAPERFIT, "PAPERFIT");
    as(WINCHG, "WINCHG");
    as(ARCDISP, "ARCDISP");
    as(ALLFMT, "ALLFMT");
    as(OPTEXE, "OPTEXE");
    as(HELP, "HELP");
    as(HISTORY, "HISTORY");
    as(DOC, "DOC");
    as(USELZH, "USELZH");
    as(VERSION, "VERSION");
    as(popup, "popup");
    as(popresize, "popresize");
    as(popexit, "popexit");
}

} // namespace mainwindow
