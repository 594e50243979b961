# Prints the size of the stub of target NAME against its budget; with STRICT,
# fails when it is over, saying by how many bytes. COMPILER, where given,
# names the compiler that built it.
file(SIZE ${STUB} size)
if(COMPILER)
  set(STUB "${STUB} (${COMPILER})")
endif()
math(EXPR room "${BUDGET} - ${size}")
if(size GREATER BUDGET)
  math(EXPR over "${size} - ${BUDGET}")
  if(STRICT)
    message(FATAL_ERROR "${NAME} installer stub ${STUB}: ${size} bytes, ${over} over its budget of ${BUDGET}")
  endif()
  message(WARNING "${NAME} installer stub ${STUB}: ${size} bytes, ${over} over its budget of ${BUDGET}")
else()
  message(STATUS "${NAME} installer stub: ${size} of ${BUDGET} bytes (${room} to spare)")
endif()
