/*
 * Times three building blocks on their own: parsing and evaluating a formula, searching a tree for
 * the nearest point, and replacing the smallest entry of two kinds of heap. The searches and heaps
 * run at sizes from 100 to 100,000 to fit their growth to a logarithm, with a fixed seed that
 * repeats the same data.
 */
#include "core/containers/KDTree.h"
#include "core/formula/FormulaParser.h"
#include "platform/base/Random.h"

#include <benchmark/benchmark.h>

namespace Autoryn::Core
{
namespace
{
void FormulaParseAndEvaluate(benchmark::State& state)
{
    const TokenTable table = TokenTable::Arithmetic();
    ParserContext context;
    // With all three at 3, the formula gives max(0; 3 - 3 + 1) * 2 = 2.
    for (const char* key : {"opened_card_count", "free_card_count", "total_card_count"})
        context.AddConstant(key, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ParseFormula("max(0; opened_card_count - free_card_count + 1)*2", table, &context)->EvaluateAs<float>());
}
BENCHMARK(FormulaParseAndEvaluate);

void NearestNeighbourSearch(benchmark::State& state)
{
    Random random(1);
    KDTree<int> tree;
    for (int i = 0; i < state.range(); ++i)
        tree.AddPoint({random.Value(), random.Value()}, i);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.NearestNeighbors({random.Value(), random.Value()}, 1).MoveNext());
    state.SetComplexityN(state.range());
}
BENCHMARK(NearestNeighbourSearch)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oLogN);

template <class Heap>
void HeapRemoveAndInsert(benchmark::State& state)
{
    Random random(1);
    Heap heap;
    for (int i = 0; i < state.range(); ++i)
        heap.Insert(random.Value(), i);
    for (auto _ : state)
    {
        // Adding to the key just removed keeps the heap at its size, while its keys drift upwards
        // as in a queue of events.
        const float key = heap.MinKey();
        heap.RemoveMin();
        heap.Insert(key + random.Value(), 0);
    }
    state.SetComplexityN(state.range());
}
BENCHMARK(HeapRemoveAndInsert<MinHeap<int>>)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oLogN);
BENCHMARK(HeapRemoveAndInsert<IntervalHeap<int>>)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oLogN);
}
}
