// The host's pictures and model file drawn from any result document and model. Input: JSON
// {"result": <a result document>, "model": [[guid, x1, y1, z1, x2, y2, z2, x3, y3, z3], ...],
// "face": [[[x, y, z], ...], ...]}. The plan and the view are well-formed XML whatever the
// document holds, no attribute of a picture nor vertex of the model holds an infinity or a NaN,
// and a face's triangles index only its own points.

#include "fuzz/support/fuzz_support.h"
#include "host/model_obj.h"
#include "host/model_triangles.h"
#include "host/plan_svg.h"
#include "host/view_svg.h"
#include "support/svg_document.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{

bool finite_text(const std::string& text)
{
    return text.find("inf") == std::string::npos && text.find("nan") == std::string::npos;
}

// Every attribute but those naming things holds only finite numbers.
bool finite_attributes(const test_support::Xml_element& element)
{
    for (const auto& [key, value] : element.attributes)
        if (key != "id" && key != "class" && key.rfind("data-", 0) != 0 && !finite_text(value))
            return false;
    for (const auto& child : element.children)
        if (!finite_attributes(*child))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const nlohmann::ordered_json input =
        nlohmann::ordered_json::parse(reinterpret_cast<const char*>(data),
                                      reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (input.is_discarded() || !input.is_object())
        return 0;
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const nlohmann::ordered_json& result = input.contains("result") ? input["result"] : none;
    std::vector<host::Model_triangle> model;
    if (input.contains("model") && input["model"].is_array())
        for (const auto& entry : input["model"])
        {
            if (!entry.is_array() || entry.size() != 10 || !entry[0].is_string())
                continue;
            host::Model_triangle triangle;
            triangle.guid = entry[0].get<std::string>();
            bool numbers = true;
            for (std::size_t i = 0; i < 9; ++i)
            {
                numbers = numbers && entry[i + 1].is_number();
                if (numbers)
                    triangle.corners[i / 3][i % 3] = entry[i + 1].get<double>();
            }
            if (numbers)
                model.push_back(triangle);
        }
    for (const std::string& svg :
         {host::plan_picture(result, &model), host::view_svg(result, &model)})
    {
        std::string error;
        const auto root = test_support::read_xml(svg, error);
        FUZZ_CHECK(root != nullptr);
        FUZZ_CHECK(finite_attributes(*root));
    }
    const std::string obj = host::model_obj(result, &model);
    for (std::size_t at = obj.find("\nv "); at != std::string::npos; at = obj.find("\nv ", at + 1))
        FUZZ_CHECK(finite_text(obj.substr(at, obj.find('\n', at + 1) - at)));

    if (input.contains("face") && input["face"].is_array())
    {
        std::vector<std::vector<std::array<double, 3>>> loops;
        std::size_t points = 0;
        for (const auto& loop : input["face"])
        {
            if (!loop.is_array() || loops.size() >= 8)
                continue;
            loops.emplace_back();
            for (const auto& p : loop)
                if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
                    p[2].is_number() && loops.back().size() < 64)
                {
                    loops.back().push_back(
                        {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
                    ++points;
                }
        }
        for (const auto& triangle : host::face_triangles(loops))
            for (const std::size_t index : triangle)
                FUZZ_CHECK(index < points);
    }
    return 0;
}
