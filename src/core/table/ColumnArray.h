#pragma once
// A growable array of plain values for the columns of a record set. Unlike std::vector it grows
// and shrinks with realloc, which for large arrays remaps pages instead of copying them: a column
// can double while a statement of unknown length is read and give the spare room back at the end
// without the values being moved, and untouched room costs no resident memory.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace qvx {

template <typename T> class ColumnArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved by realloc");

public:
    ColumnArray() = default;
    ColumnArray(const ColumnArray&) = delete;
    ColumnArray& operator=(const ColumnArray&) = delete;
    ColumnArray(ColumnArray&& other) noexcept { swap(other); }
    ColumnArray& operator=(ColumnArray&& other) noexcept {
        ColumnArray(std::move(other)).swap(*this);
        return *this;
    }
    ~ColumnArray() { std::free(m_data); }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }

    void reserve(size_t n) {
        if (n > m_capacity) reallocate(n);
    }
    void push_back(T value) {
        if (m_size == m_capacity) reallocate(std::max<size_t>(16, m_capacity * 2));
        m_data[m_size++] = value;
    }
    // Shrinking keeps the room; growing fills with `value`.
    void resize(size_t n, T value = T()) {
        reserve(n);
        std::fill(m_data + std::min(m_size, n), m_data + n, value);
        m_size = n;
    }
    void assign(size_t n, T value) {
        m_size = 0;
        resize(n, value);
    }
    void shrink_to_fit() {
        if (m_capacity > m_size) reallocate(m_size);
    }
    void swap(ColumnArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    void reallocate(size_t n) {
        if (n == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = std::realloc(m_data, n * sizeof(T));
        if (!p) throw std::bad_alloc();
        m_data = static_cast<T*>(p);
        m_capacity = n;
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace qvx
