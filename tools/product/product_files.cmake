# The stand-in product's DLLs; with "Qorvane.exe" they are the program files of the payload.
set(QORV_PRODUCT_MODULES qorvtoll plix-attach plix-mass wke)
