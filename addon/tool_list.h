#pragma once

// The add-on's tools as its initialisation makes them: one object per tool, each registered with
// the application object as a listener right after it is made, in the order in which events are
// offered to them:
//
//   boundary_dlg, daylight_indicator, create_boundary, create_mesh, floor_space_ratio,
//   convert_model, preference_dlg, north_updater, mesh_import_dlg, update_area_stamps
//
// The tools' project-data declaration (project_data) is made between north_updater and
// mesh_import_dlg; it is no listener but the application's data loader, and is kept here.

#include "framework/app/application.h"
#include "platform/api/records.h"
#include "tools/mass/project_data.h"

#include <memory>

class tool_list
{
  public:
    tool_list();
    tool_list(const tool_list&) = delete;
    tool_list& operator=(const tool_list&) = delete;
    // Frees the data loader; the tools belong to the application object, which deletes them.
    ~tool_list();

    // Makes and registers the tools and hands the data loader to the application. Answers 0,
    // or err_memory (0x81060002) when memory runs out while a tool is made or registered: the
    // one being made is freed, the ones registered before stay registered, and nothing is
    // thrown.
    platform::api::Host_result create(Archi_frame::Archi_application& application);

    const project_data* get_data_loader() const { return data_loader.get(); }

  private:
    std::unique_ptr<project_data> data_loader;
};
