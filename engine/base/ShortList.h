#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

/// A list of plain values that holds its first `N` in itself, so that reading a short one, as a moving object's
/// few listeners or a collider's one part, visits no other place in memory. A longer one moves to the heap.
/// It keeps the order of its values, as a vector does.
template <class T, std::size_t N>
class ShortList {
    static_assert(std::is_trivially_copyable_v<T> && N > 0);

public:
    ShortList() = default;
    ShortList(const ShortList&) = delete;
    ShortList& operator=(const ShortList&) = delete;
    ~ShortList() {
        if (OnHeap())
            delete[] heap;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    T* begin() { return Data(); }
    T* end() { return Data() + count; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + count; }
    T& operator[](std::size_t index) { return Data()[index]; }
    const T& operator[](std::size_t index) const { return Data()[index]; }

    T& push_back(const T& value) {
        const T copy = value;  // The value may live in this list, and growing frees its place.
        if (count == capacity)
            Grow();
        T* place = Data() + count++;
        *place = copy;
        return *place;
    }

    void clear() { count = 0; }

    /// Takes out every value equal to `value`, keeping the others' order.
    void Erase(const T& value) { count = static_cast<std::uint32_t>(std::remove(begin(), end(), value) - begin()); }

private:
    bool OnHeap() const { return capacity > N; }
    T* Data() { return OnHeap() ? heap : local; }
    const T* Data() const { return OnHeap() ? heap : local; }

    void Grow() {
        T* larger = new T[2 * capacity];
        std::memcpy(larger, Data(), count * sizeof(T));
        if (OnHeap())
            delete[] heap;
        heap = larger;
        capacity *= 2;
    }

    union {
        T local[N];
        T* heap;
    };
    std::uint32_t count = 0;
    std::uint32_t capacity = N;
};

}  // namespace engine
