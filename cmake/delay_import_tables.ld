/* Places the delay-import tables that delay_import.cmake makes (sections
   .didat$N) as the default script places the import tables (.idata$N): by
   table, and within a table by library and by member, so that each DLL's
   pieces lie in dlltool's order, its head first and its terminating entry
   last. Without it the linker keeps the members in the order it pulled them
   in and puts the head after them: the delay-load helper then finds a
   function's address entry before the start of its DLL's table, which
   32-bit address arithmetic happens to wrap back into place and x64's does
   not. */
SECTIONS
{
  .didat BLOCK(__section_alignment__) :
  {
    SORT(*)(.didat$2)
    SORT(*)(.didat$3)
    SORT(*)(.didat$4)
    SORT(*)(.didat$5)
    SORT(*)(.didat$6)
    SORT(*)(.didat$7)
  }
}
INSERT AFTER .data;
