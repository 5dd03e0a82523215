// SPDX-License-Identifier: MIT
// The notification icon.
#include "platform/trayservice.h"
#include "support/qtgtest.h"

#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace
{

TEST(TrayService, AddModifyDeleteAndMouseMessages)
{
    platform::QtTrayService tray;
    platform::NotifyIconData icon { 1, QIcon(), QStringLiteral("VELLUMAX32") };
    // With no icon added yet, both modify and delete on id 1 fail.
    EXPECT_FALSE(tray.Shell_NotifyIconA(platform::NIM_MODIFY, icon));
    EXPECT_FALSE(tray.Shell_NotifyIconA(platform::NIM_DELETE, icon));
    // No notification area on the offscreen platform: adding still works.
    ASSERT_TRUE(tray.Shell_NotifyIconA(platform::NIM_ADD, icon));
    // A second add with an id already in use fails.
    EXPECT_FALSE(tray.Shell_NotifyIconA(platform::NIM_ADD, icon));
    EXPECT_EQ(tray.icon(1)->toolTip(), QStringLiteral("VELLUMAX32"));
    icon.szTip = QString(100, u'x');
    EXPECT_TRUE(tray.Shell_NotifyIconA(platform::NIM_MODIFY, icon));
    // A 100-character tip is cut to 63 characters.
    EXPECT_EQ(tray.icon(1)->toolTip().size(), 63);

    QList<int> messages;
    tray.setMouseCallback([&](unsigned int id, int m) {
        EXPECT_EQ(id, 1u);
        messages.append(m);
    });
    // Trigger arrives as WM_LBUTTONDOWN and Context as WM_RBUTTONDOWN, each carrying the icon's id
    // 1.
    emit tray.icon(1)->activated(QSystemTrayIcon::Trigger);
    emit tray.icon(1)->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(messages, (QList<int> { platform::WM_LBUTTONDOWN, platform::WM_RBUTTONDOWN }));

    // Deleting an icon that was added succeeds and removes it.
    EXPECT_TRUE(tray.Shell_NotifyIconA(platform::NIM_DELETE, icon));
    EXPECT_FALSE(tray.hasIcon(1));
}

} // namespace
