// SPDX-License-Identifier: MIT
#pragma once

// Readable gtest output for Qt's strings.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

// Parameter structs with a `name` print as their name in test listings.
#define VMX_PRINTS_AS_NAME(Type)                                                                                       \
    inline void PrintTo(const Type& c, std::ostream* os) { *os << c.name; }
