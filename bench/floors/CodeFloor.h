/* The least the machine must do to make the code: two raw CPUID instructions, the 41-byte text
 * formatted, one EVP_Digest through libcrypto, the two groups cut out. Written apart from the
 * programs' own code, so that what that code adds shows against it. */
#ifndef CODE_FLOOR_H
#define CODE_FLOOR_H

#ifdef __cplusplus
extern "C" {
#endif

#define CODE_FLOOR_SIZE 14 /* "XXXXXX-XXXXXX" and its zero byte */

/* Binds libcrypto.so.3 by name, once. 0 on success; otherwise a message on standard error. */
int CodeFloorBind(void);

/* The code into code[CODE_FLOOR_SIZE]; CodeFloorBind must have succeeded. 0 on success. */
int CodeFloor(char code[CODE_FLOOR_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
