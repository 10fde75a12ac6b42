#pragma once

// A plan over the stand-in for the elements whose outline lives in their memo (roofs,
// hatches): the placed element of a class by GUID, and a rectangle to give them.

#include "framework/app/application.h"
#include "framework/database/plan.h"
#include "framework/geometry/polygon.h"

#include "framework/database/plan_fixture.h"

#include <memory>
#include <utility>

class Outline_fixture : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        plan.reset();
        Archi_frame::Archi_application::instance().drop_context();
        Plan_fixture::TearDown();
    }

    // The placed element as the plan makes it; null when it is not of the class.
    template <class T> std::unique_ptr<T> placed(const platform::api::Host_guid& guid)
    {
        std::unique_ptr<Archi_frame::Archi_element> element =
            plan->element_by_guid(guid, T::element_type);
        T* made = T::cast(element.get());
        if (made == nullptr)
            return nullptr;
        element.release();
        return std::unique_ptr<T>(made);
    }

    // The rectangle from the origin, counterclockwise.
    static Archi_frame::Archi_polygon rectangle(double width, double depth)
    {
        Archi_frame::Archi_path path;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}})
            path.add_vertex(Archi_frame::Archi_path_point(x, y, 0, 0));
        return Archi_frame::Archi_polygon(path);
    }

    std::unique_ptr<Archi_frame::Archi_plan> plan;
};
