// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMap>
#include <functional>

namespace toolkit
{

// Controls of one name addressed by index (Option1(0) .. Option1(2),
// OPTMENU(0) .. OPTMENU(4)). The array's Click and Change handlers receive
// the index of the member that raised them. The array must stay where it is
// once members are added (members call back into it).
template <class T> class ControlArray
{
public:
    ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    void add(int index, T* member)
    {
        m_members.insert(index, member);
        if constexpr (requires { member->setIndex(index); })
            member->setIndex(index);
        if constexpr (requires { member->onClick = [] {}; })
            member->onClick = [this, index] {
                if (onClick)
                    onClick(index);
            };
        if constexpr (requires { member->onChange = [] {}; })
            member->onChange = [this, index] {
                if (onChange)
                    onChange(index);
            };
    }

    // The member with this index; null when there is none.
    T* operator[](int index) const { return m_members.value(index, nullptr); }
    T* operator()(int index) const { return m_members.value(index, nullptr); }
    bool contains(int index) const { return m_members.contains(index); }
    int count() const { return static_cast<int>(m_members.size()); }
    QList<int> indexes() const { return m_members.keys(); }
    QList<T*> members() const { return m_members.values(); }

    std::function<void(int index)> onClick;
    std::function<void(int index)> onChange;

private:
    QMap<int, T*> m_members;
};

} // namespace toolkit
