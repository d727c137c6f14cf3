/* SPDX-License-Identifier: MIT */
/* Marks the functions of Gridmere's API: the library exports these and nothing else. */
#ifndef GRIDMERE_EXPORT_H
#define GRIDMERE_EXPORT_H

#if defined(_WIN32)
/* The library's own sources, built with GRIDMERE_BUILDING, export from the DLL; a
   program calls through the import library. */
#if defined(GRIDMERE_BUILDING)
#define GRIDMERE_API __declspec(dllexport)
#else
#define GRIDMERE_API
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define GRIDMERE_API __attribute__((visibility("default")))
#else
#define GRIDMERE_API
#endif

#endif /* GRIDMERE_EXPORT_H */
