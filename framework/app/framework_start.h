#pragma once

// The start of the framework: the folders below the application reach what lives above them
// only through what is handed to them here. The project context becomes the source of the
// current project's services (Archi_project_services), the application object the listener
// registry (Archi_listener_registry), and the element classes fill the factory tables of the
// plan cursor and the library parts (Archi_element_factories).
//
// The application object starts the framework when it is made (Archi_application::instance),
// and so does every project context; an explicit call, not a static initialiser, because the
// framework is linked as static libraries, whose unreferenced objects never run.

namespace Archi_frame
{

// Calling it again does nothing.
void start_framework();

} // namespace Archi_frame
