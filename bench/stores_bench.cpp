// SPDX-License-Identifier: MIT
// How the cost of reading the stores grows with their size: each input at
// 1x and 4x its size, the time of one parse and the ratio. A ratio near 4
// is linear; near 16 is the square.
//
//   vmx_stores_bench           prints one line per input
#include "platform/inifile.h"
#include "platform/regfile.h"

#include "besttime.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{

QByteArray blankLines(int n) { return QByteArray("\r\n").repeated(n) + "[s]\r\nk=v\r\n"; }

QByteArray shortKeys(int n)
{
    QByteArray out = "[s]\r\n";
    for (int i = 0; i < n; ++i)
        out += "k" + QByteArray::number(i) + "=1\r\n";
    return out;
}

QByteArray continuedValue(int lines)
{
    const QByteArray line = QByteArray("00,").repeated(25) + "\\\r\n  ";
    return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Big]\r\n\"h\"=hex:" + line.repeated(lines) + "00\r\n";
}

void compare(const char* what, const std::function<QByteArray(int)>& make, int n,
    const std::function<void(const QByteArray&)>& parse)
{
    const QByteArray small = make(n);
    const QByteArray large = make(4 * n);
    const double t1 = bestTimeOf([&] { parse(small); });
    const double t4 = bestTimeOf([&] { parse(large); });
    std::printf("%-34s %9lld bytes %8.4f s   4x: %9lld bytes %8.4f s   ratio %5.1f\n", what,
        static_cast<long long>(small.size()), t1, static_cast<long long>(large.size()), t4, t4 / std::max(t1, 1e-9));
}

} // namespace

int main()
{
    const auto profileRead = [](const QByteArray& bytes) {
        (void)platform::IniDocument::parse(bytes).value(QStringLiteral("s"), QStringLiteral("k"));
    };
    const auto profileWrite = [](const QByteArray& bytes) {
        platform::IniDocument doc = platform::IniDocument::parse(bytes);
        doc.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("w"));
        (void)doc.serialize();
    };
    const auto registryRead = [](const QByteArray& bytes) {
        (void)platform::RegDocument::parse(bytes).value({ QStringLiteral("Big") }, QStringLiteral("h"));
    };
    compare("profile read, blank lines", blankLines, 2500000, profileRead);
    compare("profile write, blank lines", blankLines, 2500000, profileWrite);
    compare("profile read, short keys", shortKeys, 250000, profileRead);
    compare("registry read, continued value", continuedValue, 10000, registryRead);
    return 0;
}
