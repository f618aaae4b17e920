#pragma once
// A move-only callable with inline storage. Callables up to `Capacity` bytes (a lambda with
// a few captures, or a std::function together with a pointer) live inside the object, so
// giving a pooled tween a new callback costs no heap allocation. Larger ones go to the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Zorvan {

namespace detail {
template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
// Callables that can be empty; an empty one is stored as "no callback".
template <class T>
constexpr bool kNullable = std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value;
} // namespace detail

template <class Sig, std::size_t Capacity = 48> class SmallFunction;

template <class R, class... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity> {
    template <class F>
    static constexpr bool kCallable =
        !std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
        !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;

public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}
    template <class F>
    requires kCallable<F> SmallFunction(F&& f) { Assign(std::forward<F>(f)); }
    SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
    requires kCallable<F> SmallFunction& operator=(F&& f) {
        Reset();
        Assign(std::forward<F>(f));
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Calls the callable; calling an empty SmallFunction is a programming error.
    R operator()(Args... args) { return ops_->call(buf_, std::forward<Args>(args)...); }
    void Reset() noexcept {
        if (ops_) {
            ops_->destroy(buf_);
            ops_ = nullptr;
        }
    }
    // True when the callable is kept on the heap (too big or over-aligned for the buffer).
    bool OnHeap() const noexcept { return ops_ != nullptr && ops_->heap; }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* dst, void* src) noexcept; // move-constructs into dst, destroys src
        void (*destroy)(void*) noexcept;
        bool heap;
    };

    template <class F>
    static constexpr bool kInline = sizeof(F) <= Capacity &&
                                    alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F> struct InlineOps {
        static F& Get(void* p) { return *std::launder(static_cast<F*>(p)); }
        static R Call(void* p, Args&&... a) { return std::invoke(Get(p), std::forward<Args>(a)...); }
        static void Move(void* d, void* s) noexcept {
            ::new (d) F(std::move(Get(s)));
            Get(s).~F();
        }
        static void Destroy(void* p) noexcept { Get(p).~F(); }
        static constexpr Ops ops{&Call, &Move, &Destroy, false};
    };

    template <class F> struct HeapOps {
        static F*& Get(void* p) { return *std::launder(static_cast<F**>(p)); }
        static R Call(void* p, Args&&... a) { return std::invoke(*Get(p), std::forward<Args>(a)...); }
        static void Move(void* d, void* s) noexcept { ::new (d) F*(Get(s)); }
        static void Destroy(void* p) noexcept { delete Get(p); }
        static constexpr Ops ops{&Call, &Move, &Destroy, true};
    };

    template <class F> void Assign(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (detail::kNullable<D>) {
            if (!f) return;
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::ops;
        } else {
            ::new (static_cast<void*>(buf_)) D*(new D(std::forward<F>(f)));
            ops_ = &HeapOps<D>::ops;
        }
    }

    void TakeFrom(SmallFunction& other) noexcept {
        if (other.ops_) {
            other.ops_->move(buf_, other.buf_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) std::byte buf_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace Zorvan
