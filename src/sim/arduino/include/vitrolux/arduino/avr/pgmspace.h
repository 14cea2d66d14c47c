/* avr-libc's program-memory forms on a machine with one address space:
 * PROGMEM is ordinary memory and every _P function its plain twin. */
#ifndef VITROLUX_AVR_PGMSPACE_H
#define VITROLUX_AVR_PGMSPACE_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define PROGMEM
/* PGM_P and PGM_VOID_P are plain const pointers and PSTR gives back its literal unchanged, so a
   "flash" string is an ordinary C string that any char function can read. */
#define PGM_P const char *
#define PGM_VOID_P const void *
#define PSTR(s) (s)

/* Each read dereferences the address as the named type; the near and far forms below are the same
   read, because there is one address space. */
#define pgm_read_byte(addr) (*(const uint8_t *)(const void *)(addr))
#define pgm_read_word(addr) (*(const uint16_t *)(const void *)(addr))
#define pgm_read_dword(addr) (*(const uint32_t *)(const void *)(addr))
#define pgm_read_float(addr) (*(const float *)(const void *)(addr))
#define pgm_read_ptr(addr) (*(void *const *)(const void *)(addr))
#define pgm_read_byte_near(addr) pgm_read_byte(addr)
#define pgm_read_word_near(addr) pgm_read_word(addr)
#define pgm_read_dword_near(addr) pgm_read_dword(addr)
#define pgm_read_byte_far(addr) pgm_read_byte(addr)
#define pgm_read_word_far(addr) pgm_read_word(addr)

/* The _P string and print calls become the C library's own, so a source or format string marked
   for flash is read like any other. */
#define memcpy_P memcpy
#define memcmp_P memcmp
#define strlen_P strlen
#define strnlen_P strnlen
#define strcpy_P strcpy
#define strncpy_P strncpy
#define strcat_P strcat
#define strcmp_P strcmp
#define strncmp_P strncmp
#define strstr_P strstr
#define sprintf_P sprintf
#define snprintf_P snprintf
#define printf_P printf

typedef char prog_char;
typedef uint8_t prog_uchar;
typedef uint16_t prog_uint16_t;

#endif
