#pragma once

#include "vcl/AnsiString.h"
#include "vcl/Classes.h"
#include "vcl/Exception.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
