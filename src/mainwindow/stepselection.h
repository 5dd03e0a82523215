// SPDX-License-Identifier: MIT
#pragma once

namespace mainwindow
{

// 前 (direction -1) and 次 (+1) on a list or file list box: the previous
// entry when the selection is past the first (on the first, or with none,
// the same index again, which runs nothing), the next when there is one.
// Selecting runs the list's Click.
template <class List> void stepSelection(List& list, int direction)
{
    const int index = list.listIndex();
    if (direction < 0)
        (void)list.setListIndex(index >= 1 ? index - 1 : index);
    else if (index + 1 < list.listCount())
        (void)list.setListIndex(index + 1);
}

} // namespace mainwindow
