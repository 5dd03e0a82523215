// SPDX-License-Identifier: MIT
#pragma once

#include "mainwindow/context.h"
#include "platform/picturedecoder.h"

#include <QObject>
#include <QString>

namespace tools
{

// The main window's preview pane: ﾌﾟﾚﾋﾞｭｰ shows the picture picked in the
// current source, 前 and 次 step through the source and show at once, ｸﾘｱ
// empties the pane, and a button held on the picture shows its size. The
// pane's picture is its only full-size copy: each show decodes into the
// memory of the picture before when the sizes match.
class Preview final : public QObject
{
    Q_OBJECT
public:
    explicit Preview(mainwindow::MainContext& context);

    void Command6_Click();
    void Command4_Click();
    void Command5_Click();
    void Command12_Click();
    void Image1_MouseDown();
    void Image1_MouseUp();
    // The double clicks that preview: a file in the directory mode, a list
    // row that is not an archive, a member.
    void File1_DblClick();
    void List1_DblClick();
    void List2_DblClick();

    // The show step: the picture at `path` into the pane, fitted into `box`;
    // a picture that cannot be read leaves the pane empty, with one message.
    // `extractedMember` (a bare name inside TempDir) is deleted afterwards.
    void show(const QString& path, mainwindow::PreviewBox box, const QString& extractedMember);

private:
    // 前 (-1) and 次 (+1) on the list the pane follows now.
    void step(int direction);

    mainwindow::MainContext& m_context;
    platform::PictureDecoder m_decoder;
    // The label the size peek writes into and its caption before; null
    // while no peek shows.
    toolkit::Label* m_peekLabel = nullptr;
    QString m_keptCaption;
};

} // namespace tools
