// SPDX-License-Identifier: MIT
#pragma once

#include "viewerform.h"

namespace tools
{

// The file viewer: shows the program directory's file named by the state's
// ViewerFile (the history, the LZH how-to, the settings file as saved).
class Form9 final : public ViewerForm
{
    Q_OBJECT
public:
    explicit Form9(mainwindow::MainContext& context);

    void Form_Load();
};

} // namespace tools
