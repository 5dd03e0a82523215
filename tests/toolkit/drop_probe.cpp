// SPDX-License-Identifier: MIT
// Both ends of a real drag for the end-to-end test over X.
//   vmx_drop_probe source FILE...  a window "Drop Source" that starts a drag
//                                  of the files' URLs when pressed
//   vmx_drop_probe target PREFIX   a toolkit form "Drop Target" taking
//                                  files; prints each dropped one's DOS path
//                                  in that prefix ("-" when none), then ends
#include "platform/dosworld.h"
#include "platform/droppedfiles.h"
#include "toolkit/form.h"
#include "toolkit/qtui.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace
{

class Source final : public QWidget
{
public:
    explicit Source(QList<QUrl> urls)
        : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("Drop Source"));
        resize(200, 200);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VmxDropProbe"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 100;
    if (args.at(1) == QStringLiteral("source")) {
        QList<QUrl> urls;
        for (const QString& file : args.mid(2))
            urls.append(QUrl::fromLocalFile(file));
        Source source(urls);
        source.move(0, 0);
        source.show();
        return app.exec();
    }
    platform::DosWorld world(args.at(2));
    toolkit::QtUi ui;
    toolkit::Form target(ui, QStringLiteral("Form1"));
    target.setCaption(QStringLiteral("Drop Target"));
    target.move(6000, 0, 4500, 3000);
    target.setAcceptFiles(true);
    target.onDropFiles = [&](const QList<QUrl>& urls) {
        for (const platform::DroppedFile& file : platform::droppedFiles(world, urls))
            std::printf("%s\n", qUtf8Printable(file.dosPath.value_or(QStringLiteral("-"))));
        std::fflush(stdout);
        app.exit(0);
    };
    target.show();
    return app.exec();
}
