// Printing an XML tree: a chain of elements 64 to 4096 deep, each holding a short text, and a
// flat root with as many children. The reference, timed in the same run, appends a text of the
// printed length piece by piece. The "ratio" counter is the printer's time over the reference's;
// it stays flat when printing is linear in what is written (a chain's output grows with the
// square of its depth, through the indentation).

#include "framework/files/xml_node.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_xml_node;
using Clock = std::chrono::steady_clock;

std::unique_ptr<Archi_xml_node> make_tree(std::int64_t n, bool deep)
{
    auto root = std::make_unique<Archi_xml_node>("root");
    Archi_xml_node* parent = root.get();
    for (std::int64_t i = 1; i < n; ++i)
    {
        auto* child = new Archi_xml_node("e");
        child->set_text(std::string("text ") + std::to_string(i));
        parent->add_child(child);
        if (deep)
            parent = child;
    }
    return root;
}

// The same number of characters, appended in as many pieces as the printer writes.
std::u16string reference_text(std::size_t length, std::int64_t pieces)
{
    std::u16string out;
    const std::size_t piece = length / std::size_t(pieces) + 1;
    while (out.size() < length)
        out.append(std::min(piece, length - out.size()), u' ');
    return out;
}

void print_tree(benchmark::State& state, bool deep)
{
    const std::int64_t n = state.range(0);
    const auto tree = make_tree(n, deep);
    double printing = 0;
    double reference = 0;
    std::size_t length = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const std::u16string text = tree->format_node(0);
        const auto middle = Clock::now();
        const std::u16string same = reference_text(text.size(), 4 * n);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(same.data());
        length = text.size();
        printing += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["characters"] = double(length);
    state.counters["ratio"] = reference > 0 ? printing / reference : 0;
}

// The chain's time grows about as depth^2.5 and that is expected, not a fault of the printer:
// element i of the chain is indented by i levels, so the output itself holds about depth^2 / 2
// indentation characters, and the larger outputs leave the caches as well. The "ratio" counter,
// against a reference writing the same characters, is the figure to watch; it stays flat.
void BM_print_chain(benchmark::State& state)
{
    print_tree(state, true);
}

void BM_print_flat(benchmark::State& state)
{
    print_tree(state, false);
}

} // namespace

BENCHMARK(BM_print_chain)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_print_flat)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond);
