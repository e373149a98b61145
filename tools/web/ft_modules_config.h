/* Read first by every file of the browser build's FreeType (-include): its module list is ours. */
#define FT_CONFIG_MODULES_H <noggin_ftmodule.h>
