# cmake -DIN=<form> -DOUT=<form> [-DCAPTION=<caption>] -P long_caption.cmake
# The description with its window's caption made CAPTION, by default "Long " and 20 MB of "A":
# more than an X server takes in one request (16 MB with BIG-REQUESTS).
file(READ "${IN}" text)
if(NOT DEFINED CAPTION)
  string(REPEAT "A" 20971520 filler)
  set(CAPTION "Long ${filler}")
endif()
string(REGEX REPLACE "\n  Caption = \"[^\"]*\"" "\n  Caption = \"${CAPTION}\"" text "${text}")
file(WRITE "${OUT}" "${text}")
