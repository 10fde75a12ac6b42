#pragma once

// What the tools keep in each project: their data tree is loaded from and stored into the
// project, at data version 100, and an empty tree starts with the setting
// "Project Settings\Section Gridlines" = 1. The application object holds it as its data loader;
// it is not a listener.

#include "framework/files/data_load.h"

#include <cstdint>

class project_data : public Archi_frame::Archi_data_load
{
  public:
    static constexpr std::int32_t data_version = 100;

    // Stored in the project, version 100, its flag set.
    project_data();
    ~project_data() override;

    // Puts version 100 into the tree's add-on data record and declares the Number
    // "Project Settings\Section Gridlines" = 1 (typename "4", listname "Number", limit2list
    // set). The record's four descriptive fields stay 0: a 32-bit field cannot hold the address
    // of a text. Always true.
    bool describe(const Archi_frame::Archi_data_ref& tree) override;
};
