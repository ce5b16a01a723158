#pragma once
// The coroutine library's names in one namespace, host::co, whether the standard library has
// <coroutine> or, like the browser toolchain's, only the older <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace host::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace host::co
#else
#include <experimental/coroutine>
namespace host::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace host::co
#endif
