#pragma once
// The coroutine types under one name: the standard header where the library has it, the
// Coroutines TS header otherwise (the browser build's older library).
#if __has_include(<coroutine>)
#include <coroutine>
namespace korvanne::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace korvanne::co
#else
#include <experimental/coroutine>
namespace korvanne::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace korvanne::co
#endif
