struct N {
    a: [[[[[[[[[[[[[[[[[[[[((((((((((((((((((((u8,),),),),),),),),),),),),),),),),),),),)]]]]]]]]]]]]]]]]]]]],
    b: Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<Option<u8>>>>>>>>>>>>>>>>>>>>,
}
