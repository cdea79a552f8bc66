# Writes a copy of the form source with one piece of text replaced, for a faulty
# variant of the program: the first FIND after the text ANCHOR becomes REPLACE.
#   cmake -DSOURCE= -DTARGET= -DANCHOR= -DFIND= -DREPLACE= -P form_variant.cmake
file(READ "${SOURCE}" text)
string(FIND "${text}" "${ANCHOR}" anchor_at)
if(anchor_at EQUAL -1)
  message(FATAL_ERROR "form_variant: \"${ANCHOR}\" does not occur in ${SOURCE}")
endif()
string(SUBSTRING "${text}" 0 ${anchor_at} head)
string(SUBSTRING "${text}" ${anchor_at} -1 tail)
string(FIND "${tail}" "${FIND}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "form_variant: \"${FIND}\" does not follow \"${ANCHOR}\" in ${SOURCE}")
endif()
string(SUBSTRING "${tail}" 0 ${at} before)
string(LENGTH "${FIND}" find_length)
math(EXPR after_at "${at} + ${find_length}")
string(SUBSTRING "${tail}" ${after_at} -1 after)
file(WRITE "${TARGET}" "${head}${before}${REPLACE}${after}")
