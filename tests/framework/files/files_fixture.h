#pragma once

// The in-process host with the sandbox as drive C: and the add-on module lying at
// C:\App\Add-Ons\VellacorTools\Vellacor Landovar.apx, as on the host's machine.

#include "support/host_fixture.h"
#include "support/io_sandbox.h"

#include <memory>
#include <string>

class Files_fixture : public Host_fixture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    Temporary_sandbox& sandbox() { return *own_sandbox; }
    // The texts of the alerts the user saw, in order.
    std::vector<std::string> alert_messages();

    static constexpr const char* installed_folder = "App/Add-Ons/VellacorTools";
    static constexpr const char* user_folder = "User/Graphisoft/VellacorTools/ArchiCAD 14";

  private:
    std::unique_ptr<Temporary_sandbox> own_sandbox;
};
