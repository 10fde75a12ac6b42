// Compiles the API headers once on their own, so their static checks run in every build.
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
