#pragma once

// ORLITH_ADDRESS_SANITIZER is 1 when AddressSanitizer instruments this build:
// g++ says so with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORLITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLITH_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORLITH_ADDRESS_SANITIZER
#define ORLITH_ADDRESS_SANITIZER 0
#endif
