// A sequence of runs (a value and a length each), kept in chunks of at most kMaxChunk runs with two Fenwick
// trees over the chunks (run counts and length sums). Finding the run at a text index, reading or changing
// the n-th run, inserting and erasing cost O(log C + kMaxChunk) for C chunks: the work of a local edit
// hardly depends on the size of the story, and everything it touches lies close together in memory.
// Internal to the text model.
#pragma once

#include "base/CoreTypes.h"

#include <tuple>
#include <utility>
#include <vector>

namespace host::text {

template <class T>
class RunTree {
public:
    int32 Count() const { return fCount; }
    int32 TotalLength() const { return fTotal; }

    // The run holding `pos` (0 <= pos < TotalLength): its ordinal and start. False outside.
    bool Locate(int32 pos, int32* ordinal, int32* start) const {
        if (pos < 0 || pos >= fTotal) return false;
        int32 before = 0, runsBefore = 0;
        const size_t c = ChunkOfPosition(pos, &before, &runsBefore);
        const Chunk& ch = fChunks[c];
        int32 s = before;
        for (size_t i = 0; i < ch.lens.size(); ++i) {
            if (pos < s + ch.lens[i]) {
                if (ordinal) *ordinal = runsBefore + static_cast<int32>(i);
                if (start) *start = s;
                return true;
            }
            s += ch.lens[i];
        }
        return false;
    }

    const T& Value(int32 ordinal) const {
        auto [c, i] = At(ordinal);
        return fChunks[c].vals[i];
    }
    T& Value(int32 ordinal) {
        auto [c, i] = At(ordinal);
        return fChunks[c].vals[i];
    }
    int32 Length(int32 ordinal) const {
        auto [c, i] = At(ordinal);
        return fChunks[c].lens[i];
    }
    // Start of the n-th run (TotalLength for n == Count).
    int32 Start(int32 ordinal) const {
        if (ordinal >= fCount) return fTotal;
        auto [c, i] = At(ordinal);
        int32 s = fCache.chunk == c ? fCache.sum : Prefix(fSums, c);
        for (size_t k = 0; k < i; ++k) s += fChunks[c].lens[k];
        return s;
    }

    // Inserts a run that becomes the `ordinal`-th (0 <= ordinal <= Count).
    void Insert(int32 ordinal, T value, int32 len) {
        if (fChunks.empty()) {
            fChunks.emplace_back();
            Rebuild();
        }
        size_t c, i;
        if (ordinal >= fCount) {
            c = fChunks.size() - 1;
            i = fChunks[c].vals.size();
        } else {
            std::tie(c, i) = At(ordinal);
        }
        Chunk& ch = fChunks[c];
        ch.vals.insert(ch.vals.begin() + static_cast<long>(i), std::move(value));
        ch.lens.insert(ch.lens.begin() + static_cast<long>(i), len);
        ch.sum += len;
        ++fCount;
        fTotal += len;
        if (ch.vals.size() > kMaxChunk) {
            SplitChunk(c);
        } else {
            Add(fCounts, c, 1);
            Add(fSums, c, len);
            Moved(c, 1, len);
        }
    }
    void Erase(int32 ordinal) {
        auto [c, i] = At(ordinal);
        Chunk& ch = fChunks[c];
        const int32 len = ch.lens[i];
        ch.vals.erase(ch.vals.begin() + static_cast<long>(i));
        ch.lens.erase(ch.lens.begin() + static_cast<long>(i));
        ch.sum -= len;
        --fCount;
        fTotal -= len;
        if (ch.vals.empty() && fChunks.size() > 1) {
            fChunks.erase(fChunks.begin() + static_cast<long>(c));
            Rebuild();
        } else {
            Add(fCounts, c, -1);
            Add(fSums, c, -len);
            Moved(c, -1, -len);
        }
    }
    void SetLength(int32 ordinal, int32 len) {
        auto [c, i] = At(ordinal);
        const int32 delta = len - fChunks[c].lens[i];
        fChunks[c].lens[i] = len;
        fChunks[c].sum += delta;
        fTotal += delta;
        Add(fSums, c, delta);
        Moved(c, 0, delta);
    }
    void Clear() {
        fChunks.clear();
        fCounts.clear();
        fSums.clear();
        fCount = fTotal = 0;
        fCache = Cache{};
    }

    // Calls f(value, length) for every run in order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Chunk& ch : fChunks)
            for (size_t i = 0; i < ch.vals.size(); ++i) f(ch.vals[i], ch.lens[i]);
    }

private:
    static constexpr size_t kMaxChunk = 64;

    struct Chunk {
        std::vector<T> vals;
        std::vector<int32> lens;
        int32 sum = 0;
    };

    // Fenwick trees over the chunks (1-based inside).
    static void Add(std::vector<int32>& tree, size_t chunk, int32 delta) {
        for (size_t k = chunk + 1; k < tree.size(); k += k & (~k + 1)) tree[k] += delta;
    }
    static int32 Prefix(const std::vector<int32>& tree, size_t chunks) {
        int32 s = 0;
        for (size_t k = chunks; k > 0; k -= k & (~k + 1)) s += tree[k];
        return s;
    }
    // The chunk holding the value `target` of the tree's running sum, with the sums of both trees before it.
    size_t FindChunk(const std::vector<int32>& tree, int32 target, int32* sumBefore, int32* countBefore) const {
        size_t pos = 0;
        int32 acc = 0, other = 0;
        const std::vector<int32>& second = &tree == &fSums ? fCounts : fSums;
        size_t step = 1;
        while (step * 2 < tree.size()) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < tree.size() && acc + tree[pos + step] <= target) {
                pos += step;
                acc += tree[pos];
                other += second[pos];
            }
        }
        const bool sums = &tree == &fSums;
        *sumBefore = sums ? acc : other;
        *countBefore = sums ? other : acc;
        return pos;  // 0-based chunk index
    }
    // Edits are local: the chunk found last is remembered, so that neighbouring lookups skip the trees.
    struct Cache {
        size_t chunk = ~size_t(0);
        int32 count = 0;  // runs before the chunk
        int32 sum = 0;    // length before the chunk
    };
    bool Cached(size_t c) const { return fCache.chunk == c && c < fChunks.size(); }
    std::pair<size_t, size_t> At(int32 ordinal) const {
        if (Cached(fCache.chunk) && ordinal >= fCache.count &&
            ordinal < fCache.count + static_cast<int32>(fChunks[fCache.chunk].vals.size()))
            return {fCache.chunk, static_cast<size_t>(ordinal - fCache.count)};
        int32 sumBefore = 0, countBefore = 0;
        const size_t c = FindChunk(fCounts, ordinal, &sumBefore, &countBefore);
        fCache = Cache{c, countBefore, sumBefore};
        return {c, static_cast<size_t>(ordinal - countBefore)};
    }
    size_t ChunkOfPosition(int32 pos, int32* sumBefore, int32* countBefore) const {
        if (Cached(fCache.chunk) && pos >= fCache.sum && pos < fCache.sum + fChunks[fCache.chunk].sum) {
            *sumBefore = fCache.sum;
            *countBefore = fCache.count;
            return fCache.chunk;
        }
        const size_t c = FindChunk(fSums, pos, sumBefore, countBefore);
        fCache = Cache{c, *countBefore, *sumBefore};
        return c;
    }
    // Chunk `c` gained `runs` runs and `length`: the remembered chunk's position moves when it lies behind.
    void Moved(size_t c, int32 runs, int32 length) {
        if (fCache.chunk != ~size_t(0) && c < fCache.chunk) {
            fCache.count += runs;
            fCache.sum += length;
        }
    }
    void SplitChunk(size_t c) {
        Chunk tail;
        Chunk& ch = fChunks[c];
        const size_t half = ch.vals.size() / 2;
        tail.vals.assign(std::make_move_iterator(ch.vals.begin() + static_cast<long>(half)),
                         std::make_move_iterator(ch.vals.end()));
        tail.lens.assign(ch.lens.begin() + static_cast<long>(half), ch.lens.end());
        ch.vals.resize(half);
        ch.lens.resize(half);
        for (int32 l : tail.lens) tail.sum += l;
        ch.sum -= tail.sum;
        fChunks.insert(fChunks.begin() + static_cast<long>(c) + 1, std::move(tail));
        Rebuild();
    }
    void Rebuild() {
        fCache = Cache{};
        const size_t n = fChunks.size();
        fCounts.assign(n + 1, 0);
        fSums.assign(n + 1, 0);
        for (size_t c = 0; c < n; ++c) {
            fCounts[c + 1] += static_cast<int32>(fChunks[c].vals.size());
            fSums[c + 1] += fChunks[c].sum;
            const size_t parent = (c + 1) + ((c + 1) & (~(c + 1) + 1));
            if (parent <= n) {
                fCounts[parent] += fCounts[c + 1];
                fSums[parent] += fSums[c + 1];
            }
        }
    }

    std::vector<Chunk> fChunks;
    std::vector<int32> fCounts;
    std::vector<int32> fSums;
    int32 fCount = 0;
    int32 fTotal = 0;
    mutable Cache fCache;
};

}  // namespace host::text
