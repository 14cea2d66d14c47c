/* Checks for the library's C tests: a failed one is reported with its
 * place and counted in `failures`, and the test goes on. */
#ifndef VX_C_CHECK_H
#define VX_C_CHECK_H

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                     \
    do {                                                                \
        if (!(cond)) {                                                  \
            fprintf(stderr, "%s:%d: CHECK(%s) failed\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                 \
        }                                                               \
    } while (0)

#define CHECK_TEXT(text, part)                                                             \
    do {                                                                                   \
        if (strstr((text), (part)) == NULL) {                                              \
            fprintf(stderr, "%s:%d: \"%s\" not in:\n%s\n", __FILE__, __LINE__, (part), (text)); \
            ++failures;                                                                    \
        }                                                                                  \
    } while (0)

#endif
