/* The few parts of musl's internal libm.h that the functions in this folder use.
 *
 * This folder holds musl's sinf, cosf, sincosf, atanf, acosf and atan2f (see COPYRIGHT), built
 * into the game on the desktop and in the browser alike. The desktop's C library and the
 * browser's give different last bits for these four functions, and the physics turns bodies with
 * them, so without one implementation a match drifts apart between the two builds after some
 * seconds of play. These are written with plain double arithmetic only (built without
 * contracted multiply-adds), which gives the same bits on every machine. */
#ifndef NOGGIN_LIBM_H
#define NOGGIN_LIBM_H

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#ifndef M_PI_2
#define M_PI_2 1.57079632679489661923 /* pi/2 */
#endif

/* The helpers keep names of their own, apart from any C library's. */
#define __sindf noggin_sindf
#define __cosdf noggin_cosdf
#define __rem_pio2f noggin_rem_pio2f
#define __rem_pio2_large noggin_rem_pio2_large

#define predict_false(x) (x)

#define GET_FLOAT_WORD(w, d) do { float f_ = (d); memcpy(&(w), &f_, 4); } while (0)
#define SET_FLOAT_WORD(d, w) do { uint32_t w_ = (w); memcpy(&(d), &w_, 4); } while (0)

/* Evaluates an expression for its floating-point exceptions only. */
#define FORCE_EVAL(x) do { volatile __typeof__(x) v_ = (x); (void)v_; } while (0)

float __sindf(double x);
float __cosdf(double x);
int __rem_pio2f(float x, double *y);
int __rem_pio2_large(double *x, double *y, int e0, int nx, int prec);

float sinf(float x);
float cosf(float x);
void sincosf(float x, float *sin, float *cos);
float atanf(float x);
float acosf(float x);
float atan2f(float y, float x);

#endif
